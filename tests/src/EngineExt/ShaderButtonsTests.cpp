/*
 * Checks buttons that draw with a chosen shader program, and message boxes that answer through the
 * notification center. The button tests need a program registered as "grayscale", which a fixture
 * member provides when there is none. The box tests put small scene descriptions into the scene
 * file cache, open a box from them, tap its buttons and read the answers that a handler collected.
 * A last test draws a coloured and a grey button side by side and compares their pixels.
 */
#include "EngineExt/MessageBoxes.h"
#include "EngineExt/ShaderButtons.h"

#include "../../engine/WidgetTestSupport.h"
#include "UiKitTestSupport.h"

#include "Core/NotificationCenter.h"
#include "Render/GLProgram.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Text/Label.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <optional>

namespace kz2 {
namespace {

using eng::RefPtr;
using eng::Vec2;

// The program registered as "grayscale" for the test, put back as it was after.
class GreyProgram {
public:
    // Installs a flat grey program only when none is registered, so a real one is used where it
    // exists.
    GreyProgram()
        : _previous(eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderGrayscale))
    {
        if (!_previous) {
            install(eng::GLProgram::createWithByteArrays(eng::GLProgram::positionTextureColorVertexSource(),
                "void main() { gl_FragColor = vec4(0.5); }", "test grey"));
        }
    }
    // Where nothing was registered before, this passes null for the name, so the test's own
    // program does not stay behind.
    ~GreyProgram() { install(_previous.get()); }
    static void install(eng::GLProgram* program)
    {
        eng::GLProgramCache::getInstance()->addGLProgram(program, eng::GLProgram::ShaderGrayscale);
    }

private:
    RefPtr<eng::GLProgram> _previous;
};

class ShaderButtonTest : public eng::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The size matters to the tests: half of 80 x 100 is the sprite's expected position, and
        // the taps are aimed at the same area.
        test::addSolidFrame("test/suit.png", 80, 100, test::Orange);
    }
    void TearDown() override
    {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        WidgetTest::TearDown();
    }
    eng::Sprite* suit() { return eng::Sprite::createWithSpriteFrameName("test/suit.png"); }

    // As a member it is built before SetUp and destroyed after TearDown, so the program is
    // registered throughout each test.
    GreyProgram grey;
};

TEST_F(ShaderButtonTest, ACharButtonIsItsSpriteHungFromTheTopLeftAndDrawsItGreyOnDemand)
{
    eng::Sprite* sprite = suit();
    CharButton* button = CharButton::create(sprite);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), eng::Size(80, 100));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(sprite->getParent(), button);
    EXPECT_EQ(sprite->getPosition(), Vec2(40, 50));
    EXPECT_TRUE(button->isTouchEnabled());
    // Without a sprite there is nothing to size the button by, and create gives null instead of an
    // empty button.
    EXPECT_EQ(CharButton::create(nullptr), nullptr);

    button->enableRenderGreyscale(true);
    ASSERT_NE(sprite->getGLProgramState(), nullptr);
    EXPECT_EQ(sprite->getGLProgramState()->getGLProgram(),
        eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderGrayscale));
    // Back to the plain textured program (a null state where none is built draws with it too).
    button->enableRenderGreyscale(false);
    eng::GLProgramState* plain = sprite->getGLProgramState();
    EXPECT_EQ(plain ? plain->getGLProgram() : nullptr,
        eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderPositionTextureColor));
    button->setFullyOpaque(false);
    EXPECT_EQ(sprite->getOpacity(), 120);
    button->setFullyOpaque(true);
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(ShaderButtonTest, TwoQuickTapsOnACharButtonClickTwiceAndPulseOnce)
{
    CharButton* button = CharButton::create(suit());
    button->setPosition(100, 300); // spans (100, 200) to (180, 300)
    button->addClickEventListener([this](eng::Ref*) { log.push_back("click"); });
    scene->addChild(button);
    eng::Sprite* sprite = button->getCharSprite();
    tap({140, 250});
    // Three frames let the pulse begin, so the second tap falls in the middle of it.
    frames(3);
    EXPECT_GT(sprite->getScale(), 1.0f);
    tap({140, 250});
    EXPECT_EQ(log.size(), 2u);
    // The click is reported for both taps, but a running pulse is not joined by another, which
    // would leave two actions scaling the sprite at once.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u) << "the second tap finds the pulse running";
    // With the three frames above that makes 17, or 0.28 s, by which time the pulse has ended and
    // the scale is back at exactly 1.
    frames(14);
    EXPECT_EQ(sprite->getScale(), 1.0f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ShaderButtonTest, AProgramButtonDrawsEachLookWithItsProgram)
{
    eng::GLProgram* program
        = eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderGrayscale);
    GLProgramButton* button = GLProgramButton::create(
        program, "test/suit.png", "test/suit.png", "", eng::ui::TextureResType::Plist);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getButtonProgram(), program);
    EXPECT_EQ(button->getRendererNormal()->getGLProgramState()->getGLProgram(), program);
    EXPECT_EQ(button->getRendererClicked()->getGLProgramState()->getGLProgram(), program);
    // A program is required: without one create gives null, even though the image exists.
    EXPECT_EQ(GLProgramButton::create(nullptr, "test/suit.png", "", ""), nullptr);
}

// The box finds its parts by these names. The buttons are 100 x 60 around (200, 400) and (440,
// 400), which is where the tests tap.
const char* const YesNoBox = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "box", "children": [
    {"type": "text", "name": "MessageBoxTitleText", "text": "", "position": [320, 700]},
    {"type": "textWidget", "name": "MessageBoxInfoText", "text": "", "position": [320, 600]},
    {"type": "button", "name": "MessageBoxYesButton", "normal": "test/yes.png", "position": [200, 400]},
    {"type": "button", "name": "MessageBoxNoButton", "normal": "test/no.png", "position": [440, 400]}]}})";

// Here a text field takes the place of the info text, and Cancel that of No.
const char* const FieldBox = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "box", "children": [
    {"type": "text", "name": "MessageBoxTitleText", "text": "", "position": [320, 700]},
    {"type": "textWidget", "name": "MessageBoxTextField", "text": "", "position": [320, 550]},
    {"type": "button", "name": "MessageBoxYesButton", "normal": "test/yes.png", "position": [200, 400]},
    {"type": "button", "name": "MessageBoxCancelButton", "normal": "test/no.png", "position": [440, 400]}]}})";

// Hears the boxes' answers.
class ResultLog : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (auto* result = message.as<MsgMessageBoxResult>()) {
            // Keeps a copy, so the answer can be read after the message itself is gone.
            results.push_back(*result);
        }
    }
    std::vector<MsgMessageBoxResult> results;
};

class MessageBoxTest : public eng::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        test::addSolidFrame("test/yes.png", 100, 60, test::Teal);
        test::addSolidFrame("test/no.png", 100, 60, test::Pink);
        // The boxes are built from the cache by these names, so the entries must be there before a
        // box is shown.
        SceneFileCache::getInstance().addSceneNodeWithFileContent("messagebox-yesno", YesNoBox);
        SceneFileCache::getInstance().addSceneNodeWithFileContent("messagebox-textfield", FieldBox);
        // The global center is only borrowed: the fixture's own takes its place for the test, and
        // TearDown must put the earlier one back before this one is destroyed with the fixture.
        previous = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        center.registerHandler(&answers);
    }
    void TearDown() override
    {
        setGlobalNotificationCenter(previous);
        SceneFileCache::getInstance().remove("messagebox-yesno");
        SceneFileCache::getInstance().remove("messagebox-textfield");
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        WidgetTest::TearDown();
    }

    NotificationCenter center;
    NotificationCenter* previous = nullptr;
    ResultLog answers;
};

TEST_F(MessageBoxTest, TheNoButtonOfAYesNoBoxAnswersWithItsTagAndTakesTheBoxAway)
{
    // The tag does two jobs: it marks the box among the scene's children and comes back in the
    // answer, so the caller can tell its boxes apart.
    showMessageBox_OK_NO("Quit?", "Your run ends here.", scene.get(), 7);
    eng::Node* box = scene->getChildByTag(7);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), director->getVisibleSize());
    // The title is a "text" entry and becomes a Label, while the info text is a "textWidget" and
    // becomes a Text widget, hence the two different casts.
    EXPECT_EQ(dynamic_cast<eng::Label*>(box->getChildByName("MessageBoxTitleText"))->getString(), "Quit?");
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(box->getChildByName("MessageBoxInfoText"))->getString(),
        "Your run ends here.");

    tap({440, 400});
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].id, 58);
    EXPECT_EQ(answers.results[0].tag, 7);
    // The number tells which button was tapped: across these tests Yes gives 0, No gives 1 and
    // Cancel gives 2.
    EXPECT_EQ(answers.results[0].button, 1);
    EXPECT_EQ(answers.results[0].text, "");
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
    tap({440, 400});
    EXPECT_EQ(answers.results.size(), 1u) << "a box that is gone answers no more";
}

TEST_F(MessageBoxTest, TheTextFieldBoxAnswersWithWhatTheFieldHolds)
{
    showMessageBox_TEXTFIELD("Your name", scene.get(), 3, "Kit");
    eng::Node* box = scene->getChildByTag(3);
    ASSERT_NE(box, nullptr);
    auto* field = dynamic_cast<eng::ui::Text*>(box->getChildByName("MessageBoxTextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Kit");
    EXPECT_EQ(field->getTextHorizontalAlignment(), eng::TextHAlignment::Center);
    // Changed after the box has opened, so the answer shows that the field is read at the tap and
    // not when "Kit" was passed in.
    field->setString("abc");
    tap({200, 400});
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0].tag, 3);
    EXPECT_EQ(answers.results[0].button, 0);
    EXPECT_EQ(answers.results[0].text, "abc");

    // A null text opens the box with an empty field, and Cancel then answers with an empty string.
    showMessageBox_TEXTFIELD("Your name", scene.get(), 4, nullptr);
    tap({440, 400});
    ASSERT_EQ(answers.results.size(), 2u);
    EXPECT_EQ(answers.results[1].button, 2);
    EXPECT_EQ(answers.results[1].text, "");
    // Nothing is checked after this call; the point is that it returns when there is no parent to
    // hold the box.
    showMessageBox_OK("no parent", "", nullptr, 5);
}

class ShaderButtonRender : public test::UiRenderTest { };

TEST_F(ShaderButtonRender, ACharButtonDrawsItsSuitInGrey)
{
    test::addSolidFrame("test/suit.png", 40, 40, test::Orange);
    RefPtr<eng::Node> root = eng::Node::create();
    CharButton* colour = CharButton::create(eng::Sprite::createWithSpriteFrameName("test/suit.png"));
    CharButton* grey = CharButton::create(eng::Sprite::createWithSpriteFrameName("test/suit.png"));
    ASSERT_TRUE(colour && grey);
    // Buttons hang from their top left corner, so this one covers 10 to 50 both ways and its
    // middle is (30, 30); the grey one's is (90, 30).
    colour->setPosition(10, 50);
    grey->setPosition(70, 50);
    grey->enableRenderGreyscale(true);
    root->addChild(colour);
    root->addChild(grey);
    test::UiRenderTest::Picture p = draw(root.get(), 120, 60, "char-button-grey");
    EXPECT_TRUE(eng::test::near(p.at(30, 30), test::Orange));
    eng::Color4B g = p.at(90, 30);
    // Grey means that the three channels agree, here to within 3 steps of 255, whatever the
    // brightness.
    EXPECT_NEAR(g.r, g.g, 3);
    EXPECT_NEAR(g.g, g.b, 3);
    EXPECT_GT(g.r, 100) << "a light grey for the bright orange";
}

} // namespace
} // namespace kz2
