/*
 * Writes the queries for the score server and reads its replies, without doing any network work
 * itself. An insert is signed over its own values; list replies pass from readListReply to
 * readListBody, which checks the frame, splits the entries and hands the fields to the parser for
 * that kind of list. Leaderboard rows bring their rank and a sign of ownership, while marker rows
 * get both here. Rows with an unexpected number of fields are skipped, so one bad row does not
 * cost the whole list.
 */
#include "Managers/ScoreServerProtocol.h"

#include "Base/Crypto.h"
#include "Utils/StringUtils.h"
#include "Utils/Unicode.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace kz2::scoreserver {
namespace {

constexpr const char* DeviceKind = "a"; // the "d" of every request
constexpr const char* InsertOrigin = "1"; // the "or" of an insert
constexpr char FieldSeparator = '`';
constexpr const char* EntrySeparator = ",";
constexpr const char* Mask = "***";
constexpr const char* ReceivedDate = "1/1/2019"; // the server sends no dates
constexpr std::size_t MarkerNameCharacters = 13;
constexpr std::size_t LeaderboardFields = 3;
constexpr std::size_t OwnLeaderboardFields = 4;
constexpr std::size_t MarkerFields = 3;
constexpr std::size_t ShortMarkerFields = 2;
constexpr std::int32_t PlaceholderValue = -1; // rank and score of an empty leaderboard row
// Rows the leaderboard holds at most, far more than anyone scrolls through; a longer reply keeps
// its top and the player's own row after a gap.
constexpr std::size_t MostLeaderboardRows = 100;
constexpr const char* NoScoresText = "No scores available, looks like no one has played this level yet.";
// A reply came, so the connection was made: only the default text says that it was not.
constexpr const char* UnreadableText
    = "The scores server sent an answer that could not be read. Please try again later.";

struct Frame {
    std::string_view begin;
    std::string_view end;
};

constexpr Frame LeaderboardFrame {"|kz2hsb|", "|kz2hse|"};
constexpr Frame MarkersFrame {"|kz2smb|", "|kz2sme|"};
constexpr Frame PlainFrame {"|datastart|", "|dataend|"};
constexpr std::size_t ShortestBody = 8; // characters
constexpr long HttpOk = 200;

// The leading decimal digits, 0 when there are none; too many digits stay at the largest value.
std::int32_t leadingNumber(std::string_view text)
{
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    constexpr int Base = 10;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::min(value * Base + (c - '0'), Largest);
    }
    return static_cast<std::int32_t>(value);
}

// Empty fields are removed before the parsers count them, so "3``Ann`900" has three fields and an
// entry of separators alone has none.
std::vector<std::string> fieldsOf(std::string_view entry)
{
    std::vector<std::string> fields = splitStringToStringVector(entry, std::string_view(&FieldSeparator, 1));
    std::erase_if(fields, [](const std::string& field) { return field.empty(); });
    return fields;
}

// The last two rows of a full leaderboard make way for a gap and the player's own row.
void keepOwnAfterGap(std::vector<GlobalHighScore>& scores, GlobalHighScore ownEntry)
{
    GlobalHighScore gap;
    parseEntryInLeaderboard({}, gap);
    scores.resize(MostLeaderboardRows - 2);
    scores.push_back(std::move(gap));
    scores.push_back(std::move(ownEntry));
}

ListReply failure(std::string text = {})
{
    return ListReply {false, {}, std::move(text)};
}

} // namespace

// The parts are joined without separators, so their order is part of the format. With signing text
// "k", score 120, player "p1", 60 frames, 30 seconds and level 7 the result is "k120p16030a7".
std::string signedText(const Insert& insert, std::string_view signingText)
{
    return fmt::format("{}{}{}{}{}{}{}", signingText, insert.score, insert.playerId, insert.framesPerSecond,
        insert.playSeconds, DeviceKind, insert.scoreLevel);
}

std::string signature(const Insert& insert, std::string_view signingText)
{
    return eng::md5Hex(signedText(insert, signingText));
}

// Sends the same values that the signature covers. The id is signed as it stands and encoded only
// for the query, where a character such as "&" would otherwise end the value early.
std::string insertQuery(const Insert& insert, std::string_view signingText)
{
    return fmt::format("?id={}&s={}&n={}&h={}&f={}&t={}&d={}&l={}&or={}", urlencode(insert.playerId),
        insert.score, urlencode(insert.name), signature(insert, signingText), insert.framesPerSecond,
        insert.playSeconds, DeviceKind, insert.scoreLevel, InsertOrigin);
}

std::string leaderboardQuery(std::int32_t scoresType, std::string_view playerId, std::int32_t scoreLevel)
{
    return fmt::format("?ol={}&id={}&l={}&d={}", scoresType, urlencode(playerId), scoreLevel, DeviceKind);
}

// Carries no player id, unlike the leaderboard query; the player's own markers are found
// afterwards by comparing with the run.
std::string markersQuery(std::int32_t scoresType, std::int32_t scoreLevel)
{
    return fmt::format("?os={}&l={}&d={}", scoresType, scoreLevel, DeviceKind);
}

// An empty server address gives an empty result instead of a bare page name. A slash is added only
// where the address does not already end in one.
std::string pageUrl(std::string_view serverUrl, std::string_view page, std::string_view query)
{
    if (serverUrl.empty()) {
        return {};
    }
    const std::string_view slash = serverUrl.ends_with('/') ? "" : "/";
    return fmt::format("{}{}{}{}", serverUrl, slash, page, query);
}

// The rank is the first of exactly two comma-separated fields before the first separator, so
// "12,340`x" gives 12. A reply with no separator gives nothing, while a first field without
// leading digits gives rank 0.
std::optional<std::int32_t> rankOfInsertReply(std::string_view body)
{
    const std::vector<std::string> pieces
        = splitStringToStringVector(body, std::string_view(&FieldSeparator, 1));
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    const std::vector<std::string> fields = splitStringToStringVector(pieces.front(), EntrySeparator);
    if (fields.size() != 2 || fields.front().empty()) {
        return std::nullopt;
    }
    return leadingNumber(fields.front());
}

ListReply readListBody(ListKind kind, std::string_view body, const OwnRun& own)
{
    const Frame& frame = kind == ListKind::Leaderboard ? LeaderboardFrame : MarkersFrame;
    // The first end mark must also be the last thing in the body. A reply that was cut short, has
    // text after the frame or holds a second end mark is refused as unreadable.
    const std::size_t firstEnd = body.find(frame.end);
    if (body.size() < ShortestBody || !body.starts_with(frame.begin) || firstEnd == std::string_view::npos
        || firstEnd + frame.end.size() != body.size()) {
        return failure(UnreadableText);
    }
    const std::string remainder = replaceAll(replaceAll(std::string(body), frame.begin, ""), frame.end, "");
    if (remainder.empty()) {
        return failure(NoScoresText);
    }
    ListReply reply {true, {}, {}};
    std::optional<GlobalHighScore> ownBeyond;
    for (const std::string& entryText : splitStringToStringVector(remainder, EntrySeparator)) {
        GlobalHighScore entry;
        const std::vector<std::string> fields = fieldsOf(entryText);
        const bool accepted = kind == ListKind::Leaderboard ? parseEntryInLeaderboard(fields, entry)
                                                            : parseEntryInGame(fields, entry);
        // An entry without fields is accepted on a leaderboard, where it becomes a gap row, but
        // refused among markers.
        if (!accepted) {
            continue;
        }
        if (kind == ListKind::Markers) {
            // Both score and name must match the run, so more than one marker can be the player's
            // own.
            entry.own = entry.score == own.score && entry.name == own.name;
        } else if (reply.scores.size() == MostLeaderboardRows) {
            // The loop goes on past the full list only to look for the player's row, and keeps the
            // first one it finds.
            if (entry.own && !ownBeyond) {
                ownBeyond = std::move(entry);
            }
            continue;
        }
        reply.scores.push_back(std::move(entry));
    }
    if (kind == ListKind::Markers) {
        assignMarkerRanks(reply.scores);
    } else if (ownBeyond && std::ranges::none_of(reply.scores, &GlobalHighScore::own)) {
        keepOwnAfterGap(reply.scores, std::move(*ownBeyond));
    }
    return reply;
}

ListReply readListReply(ListKind kind, const Outcome& outcome, const OwnRun& own)
{
    if (outcome.code == 0) {
        // Code 0 stands for no reply at all. The text is left empty so that the default one about
        // the connection applies.
        return failure();
    }
    if (outcome.code != HttpOk || !outcome.succeeded) {
        return failure(NoScoresText);
    }
    return readListBody(kind, outcome.body, own);
}

// The frame may stand anywhere in the body, unlike in readListBody, and no ranks are assigned.
// Here the name comes first and the score second in both entry lengths; a short entry has an extra
// of 0.
std::optional<std::vector<GlobalHighScore>> readPlainList(std::string_view body, const OwnRun& own)
{
    const std::size_t begin = body.find(PlainFrame.begin);
    const std::size_t end = begin == std::string_view::npos ? begin : body.find(PlainFrame.end, begin);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t first = begin + PlainFrame.begin.size();
    std::vector<GlobalHighScore> scores;
    for (const std::string& entryText :
        splitStringToStringVector(body.substr(first, end - first), EntrySeparator)) {
        const std::vector<std::string> fields = fieldsOf(entryText);
        if (fields.size() != MarkerFields && fields.size() != ShortMarkerFields) {
            continue;
        }
        GlobalHighScore entry;
        entry.name = fields[0];
        entry.score = leadingNumber(fields[1]);
        entry.extra = fields.size() == MarkerFields ? leadingNumber(fields[2]) : 0;
        entry.date = ReceivedDate;
        entry.own = entry.score == own.score && entry.name == own.name;
        scores.push_back(std::move(entry));
    }
    return scores;
}

// An empty field list is the placeholder for a gap, with rank and score at -1. Otherwise the count
// alone marks ownership: "4`Ann`900" is another player's row, and a fourth field of whatever
// content makes it the player's own.
bool parseEntryInLeaderboard(const std::vector<std::string>& fields, GlobalHighScore& entry)
{
    entry.date = ReceivedDate;
    entry.extra = 0;
    if (fields.empty()) {
        entry.name.clear();
        entry.rank = PlaceholderValue;
        entry.score = PlaceholderValue;
        entry.own = false;
        return true;
    }
    if (fields.size() != LeaderboardFields && fields.size() != OwnLeaderboardFields) {
        return false;
    }
    entry.rank = leadingNumber(fields[0]);
    entry.name = fields[1];
    entry.score = leadingNumber(fields[2]);
    entry.own = fields.size() == OwnLeaderboardFields;
    return true;
}

// The two forms differ in order: three fields are name, score and extra, but two fields are score
// and then name. The rank stays 0 until assignMarkerRanks has seen the whole list.
bool parseEntryInGame(const std::vector<std::string>& fields, GlobalHighScore& entry)
{
    entry.rank = 0;
    entry.date = ReceivedDate;
    if (fields.size() == MarkerFields) {
        entry.name = fields[0];
        entry.score = leadingNumber(fields[1]);
        entry.extra = leadingNumber(fields[2]);
        return true;
    }
    if (fields.size() == ShortMarkerFields) {
        entry.name = fields[1];
        // A name the game font cannot draw carries no score that the markers can show.
        entry.score = adoptNameString(entry.name, MarkerNameCharacters) ? leadingNumber(fields[0]) : 0;
        entry.extra = 0;
        return true;
    }
    return false;
}

// Expects the highest score last and ranks from the back, with equal scores sharing a rank and no
// rank left out. Scores 50, 70, 70, 90 get ranks 3, 2, 2, 1.
void assignMarkerRanks(std::vector<GlobalHighScore>& markers)
{
    if (markers.empty()) {
        return;
    }
    std::int32_t rank = 1;
    std::int32_t lowest = markers.back().score;
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        if (it->score < lowest) {
            ++rank;
            lowest = it->score;
        }
        it->rank = rank;
    }
}

// Each word is masked wherever it occurs, even inside a longer one: with "bad" on the list,
// "xBADy" becomes "x***y". Later words are searched for in the name as the earlier ones left it.
bool maskWords(std::string& name, const std::vector<std::string>& words)
{
    bool masked = false;
    for (const std::string& word : words) {
        // The word is read up to a zero byte; one with nothing before it would match everywhere.
        const std::string search = stringToLowercaseUTF(word.c_str());
        if (search.empty()) {
            continue;
        }
        // The lower-cased copy keeps every byte in place, so a match in it is a match in the name;
        // it is made again after each change because the mask is not as long as the word.
        std::string lower = stringToLowercaseUTF(name.c_str());
        for (std::size_t at = lower.find(search); at != std::string::npos;
             at = lower.find(search, at + std::string_view(Mask).size())) {
            name.replace(at, search.size(), Mask);
            lower = stringToLowercaseUTF(name.c_str());
            masked = true;
        }
    }
    return masked;
}

} // namespace kz2::scoreserver
