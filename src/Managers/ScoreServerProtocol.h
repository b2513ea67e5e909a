#pragma once

#include "Core/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

// One entry of a list from the score server.
struct GlobalHighScore {
    std::string name;
    std::int32_t score = 0;
    std::int32_t extra = 0; // the third field of a marker entry; nothing reads it
    std::int32_t rank = 0;
    std::string date;
    bool own = false; // the player's own entry

    bool operator==(const GlobalHighScore&) const = default;
};

// `Msg_Leaderboard_Scores_Received`, `Msg_Marker_Scores_Received` and `Msg_Scores_Received`.
struct MsgGlobalHighScores : Payload<MsgGlobalHighScores, "MsgGlobalHighScores"> {
    std::vector<GlobalHighScore> scores;

    MsgGlobalHighScores(std::int32_t messageId, std::vector<GlobalHighScore> list)
        : Payload(messageId)
        , scores(std::move(list))
    {
    }
};

// What the score server is asked and what its answers mean. Pure text in and out, so that the
// whole exchange can be checked without a network.
namespace scoreserver {

constexpr const char* Page = "leaderboard-v1.php";
constexpr const char* InsertTag = "INSERT_SCORE";
constexpr const char* LeaderboardTag = "GET_SCORES_LEADERBOARD";
constexpr const char* MarkersTag = "GET_SCORES_MARKERS";

// What a finished run sends.
struct Insert {
    std::string playerId;
    std::int32_t score = 0;
    std::string name;
    std::int32_t framesPerSecond = 0;
    std::int32_t playSeconds = 0;
    std::int32_t scoreLevel = 0;
};

// The text whose digest signs an insert: the signing text, then the run's fields with no separator.
// The id goes in as the player has it; the name is not signed.
std::string signedText(const Insert& insert, std::string_view signingText);
std::string signature(const Insert& insert, std::string_view signingText);

// The queries, each starting with "?". Texts are percent-encoded.
std::string insertQuery(const Insert& insert, std::string_view signingText);
std::string leaderboardQuery(std::int32_t scoresType, std::string_view playerId, std::int32_t scoreLevel);
std::string markersQuery(std::int32_t scoresType, std::int32_t scoreLevel);

// The address of a page of the game's server; empty when no server is set.
std::string pageUrl(std::string_view serverUrl, std::string_view page, std::string_view query);

// The player's rank from the reply to an insert, when the reply has the shape "rank,x`...".
std::optional<std::int32_t> rankOfInsertReply(std::string_view body);

enum class ListKind { Leaderboard, Markers };

// The parsed reply to a list request: the entries, or the failure's popup text (empty for the
// default text).
struct ListReply {
    bool ok = false;
    std::vector<GlobalHighScore> scores;
    std::string failureText;
};

// Who the player is, to find their own entries among the markers.
struct OwnRun {
    std::int32_t score = 0;
    std::string name;
};

// How an exchange ended: the server's status (0 when none answered), whether the client calls it a
// success, and the body.
struct Outcome {
    long code = 0;
    bool succeeded = false;
    std::string_view body;
};

// A reply that no server gave fails with the default text, which says that no connection was made;
// an error status or an empty list says that there are no scores, and a body out of its frame that
// the answer could not be read.
// A leaderboard holds at most its first 100 rows; when the player's own row comes later, it takes
// the last place after a gap.
ListReply readListReply(ListKind kind, const Outcome& outcome, const OwnRun& own);
ListReply readListBody(ListKind kind, std::string_view body, const OwnRun& own);

// The older plain list: entries {name, score, extra} or {name, score} between "|datastart|" and
// "|dataend|"; nothing when the body lacks either marker.
std::optional<std::vector<GlobalHighScore>> readPlainList(std::string_view body, const OwnRun& own);

// One entry's fields; false when the entry is not taken.
bool parseEntryInLeaderboard(const std::vector<std::string>& fields, GlobalHighScore& entry);
bool parseEntryInGame(const std::vector<std::string>& fields, GlobalHighScore& entry);
// Ranks a marker list sent in ascending order: the highest score is 1, equal scores share a rank.
void assignMarkerRanks(std::vector<GlobalHighScore>& markers);

// Replaces every case-insensitive occurrence of each word with "***"; true when anything changed.
bool maskWords(std::string& name, const std::vector<std::string>& words);

} // namespace scoreserver
} // namespace kz2
