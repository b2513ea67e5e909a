/*
 * Drives edit boxes through the static TextInput interface, as a host keyboard would, and checks
 * what reaches the box's text, its delegate and the input method. A tap or openKeyboard makes a
 * box the current client, and typed text, deletes and Return then go to it through TextInput. The
 * delegate's calls land in one log, so their order is checked along with their content. Editing
 * ends here by Return, by a tap on another box, by the host, or by the box leaving its parent or
 * dying.
 */
#include "WidgetTestSupport.h"

#include "Widgets/EditBox.h"
#include "Widgets/TextEditing.h"
#include "Widgets/TextInput.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::ui;

namespace {

// Counts calls instead of showing a keyboard, which lets a test tell a fresh start from a handover
// between two boxes, where starts stays at 1.
class FakeInputMethod : public InputMethod {
public:
    void startTextInput() override { ++starts; }
    void stopTextInput() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

// Turns callbacks into short strings in one list, so a single comparison covers both content and
// order. Text entries hold the whole text after the change, not the piece just typed, and end
// actions other than Return fold into "end:other".
class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("text:" + text); }
    void editBoxEditingDidEndWithAction(EditBox*, EndAction action) override
    {
        log.push_back(action == EndAction::Return ? "end:return" : "end:other");
    }
    void editBoxReturn(EditBox* box) override { log.push_back("return:" + box->getText()); }
    std::vector<std::string> log;
};

class EditBoxTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        TextInput::setInputMethod(&ime);
    }
    void TearDown() override
    {
        // TextInput was given a pointer to a member of this fixture, so it has to be cleared
        // before the fixture is destroyed.
        TextInput::setInputMethod(nullptr);
        WidgetTest::TearDown();
    }

    EditBox* addBox(Vec2 at)
    {
        EditBox* box = EditBox::create({200, 40}, "");
        // With the anchor in the corner, the given point is the box's lower left: a box at (0,
        // 100) covers y 100 to 140, and a tap at (10, 110) lands in it.
        box->setAnchorPoint({0, 0});
        box->setPosition(at);
        box->setDelegate(&recorder);
        scene->addChild(box);
        return box;
    }

    FakeInputMethod ime;
    Recorder recorder;
};

using Log = std::vector<std::string>;

TEST_F(EditBoxTest, TapOpensTheKeyboardAndTypedTextReachesTheDelegate)
{
    EditBox* box = addBox({0, 0});
    box->setText("Al");
    EXPECT_TRUE(recorder.log.empty()) << "setting the text tells no one";
    tap({10, 10});
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(ime.starts, 1);
    EXPECT_TRUE(TextInput::isActive());

    TextInput::commitText("ex");
    TextInput::commitText("\xC3\xA9"); // é, two bytes
    // Must take both bytes of the é: removing one would leave a broken sequence in the next text
    // entry.
    TextInput::deleteBackward();
    TextInput::pressReturn();
    EXPECT_EQ(recorder.log,
        (Log {"begin", "text:Alex", "text:Alex\xC3\xA9", "text:Alex", "end:return", "return:Alex"}));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(ime.stops, 1);

    TextInput::commitText("zzz");
    EXPECT_EQ(box->getText(), "Alex") << "a closed box takes no text";
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes)
{
    EditBox* box = addBox({0, 0});
    box->setMaxLength(5);
    box->openKeyboard();
    TextInput::commitText("\xC3\xA9\xC3\xA9\xC3\xA9"); // three two-byte characters
    // Three of the five characters are used, though they fill six bytes, so two more fit: a and b.
    TextInput::commitText("abcdef");
    EXPECT_EQ(box->getText(),
        "\xC3\xA9\xC3\xA9\xC3\xA9"
        "ab");
    std::size_t changes = recorder.log.size();
    TextInput::commitText("x");
    EXPECT_EQ(recorder.log.size(), changes) << "a full box reports no change";

    box->setText("0123456789");
    EXPECT_EQ(box->getText(), "01234");
    box->setMaxLength(3);
    EXPECT_EQ(box->getText(), "012");
}

TEST(EditBoxTextTest, TypedTextIsCleanedOfControlsAndBrokenSequences)
{
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"plain", "plain"}, {"a\nb\tc\r\x7F", "abc"},
        {"\x1B[2J", "[2J"}, // a terminal escape loses its escape character
        {"\xC2\x85x", "x"}, // C1 control
        {"ok\xFF", "ok\xEF\xBF\xBD"}, {"\xC3", "\xEF\xBF\xBD"}, // cut off
        {"\xE0\x80\xAF", "\xEF\xBF\xBD"}, // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD"}, // surrogate
        {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"}, // four bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editing::cleanTypedText(c.typed), c.kept) << c.typed;
    }
    EXPECT_EQ(editing::countCharacters("a\xC3\xA9\xF0\x9F\x99\x82"), 3u);
    EXPECT_EQ(editing::firstCharacters("a\xC3\xA9z", 2), "a\xC3\xA9");
    EXPECT_EQ(editing::withoutLastCharacter("a\xF0\x9F\x99\x82"), "a");
    EXPECT_EQ(editing::withoutLastCharacter(""), "");
}

TEST_F(EditBoxTest, AnotherBoxTakesTheKeyboardAndTheFirstHearsItsEnd)
{
    EditBox* first = addBox({0, 0});
    EditBox* second = addBox({0, 100});
    tap({10, 10});
    TextInput::commitText("a");
    tap({10, 110});
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    EXPECT_EQ(ime.starts, 1) << "the keyboard stays up between boxes";
    TextInput::commitText("b");
    EXPECT_EQ(first->getText(), "a");
    EXPECT_EQ(second->getText(), "b");
    // The first box's end and return come before the second's begin, so the shared delegate sees
    // one editing close before the next opens.
    EXPECT_EQ(recorder.log, (Log {"begin", "text:a", "end:other", "return:a", "begin", "text:b"}));
}

TEST_F(EditBoxTest, KeyboardClosedFromOutsideEndsTheEditing)
{
    EditBox* box = addBox({0, 0});
    box->openKeyboard();
    TextInput::commitText("a");
    // As the host closes it on the back key: detached, then told.
    TextInputClient* client = TextInput::getClient();
    TextInput::detach(client);
    client->textInputDetached();
    // The repeated notice must change nothing: the log below holds a single end and return.
    client->textInputDetached();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.log, (Log {"begin", "text:a", "end:other", "return:a"}));
    tap({10, 10});
    EXPECT_TRUE(box->isEditing()) << "and it opens again";
}

TEST_F(EditBoxTest, BoxThatLeavesOrDiesWhileEditingLetsTheKeyboardGo)
{
    EditBox* box = addBox({0, 0});
    box->openKeyboard();
    box->removeFromParent();
    EXPECT_FALSE(TextInput::isActive());
    EXPECT_EQ(ime.stops, 1);

    RefPtr<EditBox> loose = EditBox::create({10, 10}, "");
    loose->openKeyboard();
    loose = nullptr;
    // The pool may still hold a reference after the RefPtr lets go; draining it makes the box die
    // before the checks.
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(TextInput::isActive());
    // With no client left, reaching the end of the test is the check.
    TextInput::commitText("nobody hears this");
}

} // namespace
