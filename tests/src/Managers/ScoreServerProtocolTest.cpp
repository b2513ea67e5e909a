/*
 * Checks the text exchanged with the score server, with no network involved. One half builds
 * signed and encoded queries. The other takes replies apart: readListReply judges how the request
 * ended, and readListBody checks the frame for the kind of list and then reads its entries, split
 * by commas into entries and by backquotes into fields. The player's own row is known by a mark in
 * a leaderboard, and by matching score and name in markers and plain lists. maskWords is a
 * separate step on a typed name.
 */
#include "Managers/ScoreServerProtocol.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace kz2 {
namespace {

using namespace scoreserver;

// Passed where no row should match the player's run, so that only a mark in the reply itself can
// make a row the own one.
const OwnRun Nobody {0, ""};

TEST(ScoreServerProtocol, TheInsertIsSignedOverTheRawIdAndSendsItEncoded)
{
    const Insert insert {"ID+1/2", 1234, "Zoë & co", 58, 73, 10};
    // The parts are joined without separators: the signing text, score 1234, the raw id, 58, 73,
    // the letter a and level 10. The name is not among them.
    EXPECT_EQ(signedText(insert, "saltsalt1234"), "saltsalt12341234ID+1/25873a10");
    EXPECT_EQ(signature(insert, "saltsalt1234"), "2ca14774168025c424f56808f6575b47");
    // The id and name must be encoded here, since a bare & in the name would end the parameter
    // early and a bare + can be read as a space.
    EXPECT_EQ(insertQuery(insert, "saltsalt1234"),
        "?id=ID%2B1%2F2&s=1234&n=Zo%C3%AB%20%26%20co&h=2ca14774168025c424f56808f6575b47&f=58&t=73&d=a&l=10&"
        "or=1");
    EXPECT_EQ(leaderboardQuery(3, "a&b", 5), "?ol=3&id=a%26b&l=5&d=a");
    EXPECT_EQ(markersQuery(1, 12), "?os=1&l=12&d=a");
    // The base address may end in a slash or not, and exactly one is put before the page. An empty
    // base gives an empty address.
    EXPECT_EQ(pageUrl("http://h:8/x", Page, "?q"), "http://h:8/x/leaderboard-v1.php?q");
    EXPECT_EQ(pageUrl("http://h/", Page, "?q"), "http://h/leaderboard-v1.php?q");
    EXPECT_EQ(pageUrl("", Page, "?q"), "");
}

TEST(ScoreServerProtocol, OnlyARankCommaFieldBeforeABackquoteGivesARank)
{
    // Only the text before the first backquote counts, and it must be two fields parted by one
    // comma. The rank is read from its leading digits, so 17x gives 17, and x gives 0, which is
    // still an answer and not a missing one.
    EXPECT_EQ(rankOfInsertReply("17,4`"), 17);
    EXPECT_EQ(rankOfInsertReply("17x,4`later`pieces"), 17);
    EXPECT_EQ(rankOfInsertReply("x,4`"), 0);
    // A rank too large for 32 bits is held at the largest value and does not wrap.
    EXPECT_EQ(rankOfInsertReply("99999999999,4`"), 2147483647);
    // In turn these have no backquote, no comma, one field too many, no rank, no text and a web
    // page.
    for (const char* body : {"17,4", "174`", "17,4,5`", ",4`", "", "<html>"}) {
        EXPECT_EQ(rankOfInsertReply(body), std::nullopt) << body;
    }
}

TEST(ScoreServerProtocol, ALeaderboardReadsItsEntriesAndMarksTheOwnOne)
{
    const ListReply reply
        = readListBody(ListKind::Leaderboard, "|kz2hsb|1`ann`900,2`bob`850`x|kz2hse|", Nobody);
    ASSERT_TRUE(reply.ok);
    ASSERT_EQ(reply.scores.size(), 2u);
    // An entry is rank, name and score, with a fourth field when it is the player's own. The date
    // does not come from the reply; the reader fills in the same one for each row.
    EXPECT_EQ(reply.scores[0], (GlobalHighScore {"ann", 900, 0, 1, "1/1/2019", false}));
    EXPECT_EQ(reply.scores[1], (GlobalHighScore {"bob", 850, 0, 2, "1/1/2019", true}));

    // An empty entry is a placeholder row; entries of one, two or five fields are dropped.
    const ListReply mixed
        = readListBody(ListKind::Leaderboard, "|kz2hsb|,1`a,1`a`b`c`d,3`c`30|kz2hse|", Nobody);
    ASSERT_TRUE(mixed.ok);
    ASSERT_EQ(mixed.scores.size(), 2u);
    // The entry before the first comma is empty and becomes a row with -1 as both score and rank.
    EXPECT_EQ(mixed.scores[0], (GlobalHighScore {"", -1, 0, -1, "1/1/2019", false}));
    EXPECT_EQ(mixed.scores[1].name, "c");
}

// What a reply of any length holds stays within what the board shows, the player's own row with it.
TEST(ScoreServerProtocol, ALongLeaderboardKeepsItsTopRowsAndTheOwnRow)
{
    // Builds a framed list whose scores fall by one for each rank, and marks the row at the given
    // rank as the own one; 0 marks none.
    const auto body = [](int entries, int own) {
        std::string text = "|kz2hsb|";
        for (int rank = 1; rank <= entries; ++rank) {
            text += fmt::format(
                "{}{}`p{}`{}{}", rank == 1 ? "" : ",", rank, rank, 1000000 - rank, rank == own ? "`x" : "");
        }
        return text + "|kz2hse|";
    };
    // The own row lies far below the limit of 100, so the result is ranks 1 to 98, a placeholder
    // row and then rank 99000.
    const ListReply far = readListBody(ListKind::Leaderboard, body(100000, 99000), Nobody);
    ASSERT_TRUE(far.ok);
    ASSERT_EQ(far.scores.size(), 100u);
    EXPECT_EQ(far.scores[97].rank, 98);
    EXPECT_EQ(far.scores[98].rank, -1) << "a gap before the own row";
    EXPECT_EQ(far.scores[99], (GlobalHighScore {"p99000", 1000000 - 99000, 0, 99000, "1/1/2019", true}));

    const ListReply near = readListBody(ListKind::Leaderboard, body(150, 5), Nobody);
    ASSERT_EQ(near.scores.size(), 100u);
    EXPECT_TRUE(near.scores[4].own);
    EXPECT_EQ(near.scores[99].rank, 100) << "no gap when the own row is among the top";
    EXPECT_EQ(readListBody(ListKind::Leaderboard, body(100, 0), Nobody).scores.size(), 100u);
}

// Only a reply that never came says that the connection could not be made: one that came but was
// bad says so in words of its own.
TEST(ScoreServerProtocol, ABodyOutOfItsFrameFailsWithATextThatSaysAnAnswerCame)
{
    const std::string unreadable
        = "The scores server sent an answer that could not be read. Please try again later.";
    const std::string noScores = "No scores available, looks like no one has played this level yet.";
    // The text is held by reference, so it must name a string that outlives the cases, as the two
    // above do.
    struct Case {
        ListKind kind;
        const char* body;
        const std::string& text;
    };
    // Each kind of list has its own pair of frame marks, and the other kind's pair is refused, as
    // is anything after the closing mark. A correct frame with nothing inside is different: it
    // means that there are no scores.
    for (const Case& c : {Case {ListKind::Leaderboard, "|kz2hsb|1`ann`900|kz2hse|tail", unreadable},
             Case {ListKind::Leaderboard, "|kz2smb|1`ann`900|kz2sme|", unreadable},
             Case {ListKind::Markers, "|kz2hsb|a`1`0|kz2hse|", unreadable},
             Case {ListKind::Leaderboard, "|kz2hsb||kz2hse|", noScores},
             Case {ListKind::Markers, "short", unreadable},
             Case {ListKind::Markers, "<html><body>502</body></html>", unreadable}}) {
        const ListReply reply = readListBody(c.kind, c.body, Nobody);
        EXPECT_FALSE(reply.ok) << c.body;
        EXPECT_EQ(reply.failureText, c.text) << c.body;
        EXPECT_EQ(reply.failureText.find("could not be made"), std::string::npos) << c.body;
    }
    // How the request ended is judged before the body. Status 0 gives an empty text, and a 500
    // fails with the no-scores text even though the markers it carries are well formed. Only the
    // last two get as far as having their body read.
    EXPECT_EQ(readListReply(ListKind::Markers, {0, false, ""}, Nobody).failureText, "");
    EXPECT_EQ(readListReply(ListKind::Markers, {500, false, "|kz2smb|a`1`0|kz2sme|"}, Nobody).failureText,
        noScores);
    EXPECT_EQ(readListReply(ListKind::Markers, {200, true, "<html>"}, Nobody).failureText, unreadable);
    EXPECT_TRUE(readListReply(ListKind::Markers, {200, true, "|kz2smb|a`1`0|kz2sme|"}, Nobody).ok);
}

TEST(ScoreServerProtocol, MarkersAreRankedFromTheTopAndKnowTheOwnRun)
{
    const ListReply reply
        = readListBody(ListKind::Markers, "|kz2smb|ann`300`0,bob`500`0,cid`500`7|kz2sme|", {300, "ann"});
    ASSERT_TRUE(reply.ok);
    ASSERT_EQ(reply.scores.size(), 3u);
    // Marker ranks come from the scores, not from the order of the entries, which is kept. The two
    // scores of 500 share rank 1 and the next lower score takes 2, not 3.
    EXPECT_EQ(reply.scores[0].rank, 2);
    // Both the score of 300 and the name ann match the run passed in.
    EXPECT_TRUE(reply.scores[0].own);
    EXPECT_EQ(reply.scores[1].rank, 1);
    EXPECT_EQ(reply.scores[2].rank, 1);
    EXPECT_EQ(reply.scores[2].extra, 7);
    EXPECT_FALSE(reply.scores[2].own);

    // Two fields are score then name, cut to 13 characters; a name the font cannot draw brings no score.
    const ListReply shortForm
        = readListBody(ListKind::Markers, "|kz2smb|40`abcdefghijklmnopq,50`名前|kz2sme|", Nobody);
    ASSERT_EQ(shortForm.scores.size(), 2u);
    EXPECT_EQ(shortForm.scores[0].name, "abcdefghijklm");
    EXPECT_EQ(shortForm.scores[0].score, 40);
    EXPECT_EQ(shortForm.scores[1].score, 0);
}

TEST(ScoreServerProtocol, AMarkerListWithNothingAcceptedIsEmptyNotARead)
{
    // One field and four fields are both refused for markers, though a leaderboard takes four. The
    // frame has content, so the reply still succeeds, with an empty list.
    const ListReply reply = readListBody(ListKind::Markers, "|kz2smb|lonely,a`b`c`d|kz2sme|", Nobody);
    EXPECT_TRUE(reply.ok);
    EXPECT_TRUE(reply.scores.empty());
    std::vector<GlobalHighScore> none;
    // Ranking has to cope with a list that has no top score to start from.
    assignMarkerRanks(none);
    EXPECT_TRUE(none.empty());
}

TEST(ScoreServerProtocol, ThePlainListNeedsBothMarkers)
{
    // Text outside the two marks is ignored. Here two fields are name then score, the reverse of
    // the short form of framed markers, and a missing third field is accepted. Ranks are left at
    // 0.
    const auto plain = readPlainList("x|datastart|ann`5`1,bob`7|dataend|y", {7, "bob"});
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->size(), 2u);
    EXPECT_EQ((*plain)[0], (GlobalHighScore {"ann", 5, 1, 0, "1/1/2019", false}));
    EXPECT_TRUE((*plain)[1].own);
    EXPECT_EQ(readPlainList("|datastart|ann`5", Nobody), std::nullopt);
    EXPECT_EQ(readPlainList("ann`5|dataend|", Nobody), std::nullopt);
}

TEST(ScoreServerProtocol, EveryOccurrenceOfEveryMaskedWordIsMaskedInPlace)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool masked;
    };
    const std::vector<std::string> words {"darn", "ox", "heck"};
    // Matching ignores case and also finds a word inside a longer one. Each match becomes three
    // asterisks whatever its length, so twelve letters shrink to nine while ox grows by one, and
    // positions after a match shift.
    for (const Case c : {Case {"DarnDARNdarn", "*********", true}, Case {"a darn ox", "a *** ***", true},
             Case {"HeckOxDarn!", "*********!", true}, Case {"Box of Socks", "B*** of Socks", true},
             Case {"polite", "polite", false}}) {
        // The masking is done in the string itself, so the typed text is copied first.
        std::string name = c.typed;
        EXPECT_EQ(maskWords(name, words), c.masked) << c.typed;
        EXPECT_EQ(name, c.shown) << c.typed;
    }
    // A word with nothing before its first zero byte matches nowhere, rather than everywhere for ever.
    std::string name = "a box";
    // The unusable word does not end the search: ox, next in the list, is still masked.
    EXPECT_TRUE(maskWords(name, {std::string("\0ox", 3), "ox"}));
    EXPECT_EQ(name, "a b***");
}

} // namespace
} // namespace kz2
