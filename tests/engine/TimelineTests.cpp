/*
 * Plays keyframed timelines against small node trees and loads scene files that carry such
 * timelines. The first fixture builds a timeline in code, steps it by whole or fractional frames
 * and compares a log of events, clip ends and last-frame calls with the order expected. The second
 * writes scene and sheet files into a temporary folder, has SceneReader build nodes from them and
 * checks the nodes, their timelines and the reports about bad input. Sprite frames, textures,
 * parsed timelines and search paths live in shared singletons, so that fixture undoes its
 * additions after each test. A loaded or created timeline stands still until it is told to play or
 * is set to a frame.
 */
#include "ActionTestSupport.h"
#include "FilesTestSupport.h"

#include "Files/FileUtils.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Text/FontLibrary.h"
#include "Text/Label.h"
#include "Timeline/SceneReader.h"
#include "Timeline/Timeline.h"
#include "Timeline/TimelineCache.h"
#include "Widgets/Button.h"
#include "Widgets/EditBox.h"
#include "Widgets/ImageView.h"
#include "Widgets/ListView.h"
#include "Widgets/LoadingBar.h"
#include "Widgets/Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace eng;
using eng::testing::ActionFixture;
using eng::testing::Frame;

namespace {

// One timeline frame in seconds. Steps written as multiples of it read as frame counts, as long as
// the time speed is 1.
constexpr float FrameSeconds = 1.0f / TimelineFramesPerSecond;
const std::string TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Builds a key from x and y, with the third component left at 0; a property with a single value,
// such as rotation, is given in x.
Keyframe key(int frame, float x, float y = 0, KeyEasing easing = KeyEasing::Linear)
{
    Keyframe k;
    k.frame = frame;
    k.easing = easing;
    k.value = {x, y, 0};
    return k;
}

// A timeline over 30 frames that moves node "a" from x 0 to 30, with events and two clips.
Timeline* makeTimeline()
{
    // The track is linear from 0 at frame 0 to 30 at frame 30, so the node's x equals the frame
    // number and the position checks read the playhead directly.
    auto* timeline = Timeline::create();
    timeline->setDuration(30);
    timeline->addTrack({"a", TrackProperty::Position, {key(0, 0), key(30, 30)}});
    // Frame 5 comes twice to show that two events on one frame both fire. Those two name node "a";
    // the rest name none, so their callback receives a null node.
    for (int frame : {0, 5, 5, 29, 30}) {
        timeline->addFrameEvent({frame, "e" + std::to_string(frame), frame == 5 ? "a" : ""});
    }
    timeline->addAnimationInfo({"whole", 0, 30});
    // Shares its end frame with "whole", so the callbacks tell which clip was playing.
    timeline->addAnimationInfo({"tail", 20, 30});
    return timeline;
}

// Gives each test one node that timelines can find by the id "a", and a log that listen fills in
// the order of the calls.
class TimelineTest : public ActionFixture {
protected:
    void SetUp() override
    {
        // Comes first because the base fixture provides the parent node used below.
        ActionFixture::SetUp();
        animated = Node::create();
        animated->setTimelineId("a");
        node->addChild(animated);
    }

    // Logs events by name, clip ends as "end:CLIP" and last frames as "last".
    void listen(Timeline* timeline)
    {
        timeline->setFrameEventCallFunc([this](const FrameEvent& event, Node* at) {
            // An event bound to a node is logged as "e5@a", one without a node as plain "e29".
            log.push_back(event.name + (at ? "@" + at->getTimelineId() : ""));
        });
        timeline->setLastFrameCallFunc([this] { log.push_back("last"); });
        // The name is captured as a pointer to a string literal, which stays valid after the loop.
        for (const char* clip : {"whole", "tail"}) {
            timeline->setAnimationEndCallFunc(
                clip, [this, clip] { log.push_back(std::string("end:") + clip); });
        }
    }

    Node* animated = nullptr;
    std::vector<std::string> log;
};

TEST_F(TimelineTest, DoesNotPlayUntilToldAndWritesNothingWhileStopped)
{
    auto* timeline = makeTimeline();
    node->runAction(timeline);
    // A position that the track cannot produce, so any write by the stopped timeline would show.
    animated->setPosition(500, 500);
    step(Frame, 10);
    EXPECT_EQ(animated->getPosition(), (Vec2 {500, 500}));
    EXPECT_FALSE(timeline->isDone());

    timeline->gotoFrameAndPause(15);
    EXPECT_EQ(animated->getPosition(), (Vec2 {15, 0})) << "going to a frame poses at once";
    animated->setPosition(500, 500);
    step(Frame, 10);
    EXPECT_EQ(animated->getPosition(), (Vec2 {500, 500}));
    // A paused timeline is not finished: it stays among the node's running actions and can be
    // played later.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(TimelineTest, EventsFireOncePerPassInOrderOverSkippedFramesAndLoops)
{
    auto* timeline = makeTimeline();
    listen(timeline);
    node->runAction(timeline);
    timeline->play("whole", true);
    // Two frames in, only the event on the starting frame has fired; the next is at frame 5.
    step(FrameSeconds * 2);
    EXPECT_EQ(log, std::vector<std::string> {"e0"});
    // One long step: the rest of this pass, a whole pass and the start of a third.
    step(FrameSeconds * 63);
    const std::vector<std::string> pass {"e0", "e5@a", "e5@a", "e29", "e30", "end:whole", "last"};
    std::vector<std::string> expected {"e0"};
    // Skips the e0 of the first pass, which the short step has already logged.
    expected.insert(expected.end(), pass.begin() + 1, pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    // The third pass stops exactly on frame 5, and events on the frame reached are included.
    expected.insert(expected.end(), {"e0", "e5@a", "e5@a"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    EXPECT_NEAR(animated->getPositionX(), 5, 1e-3);
}

TEST_F(TimelineTest, AOncePassStopsAtItsEndAndRewindingFiresNothing)
{
    auto* timeline = makeTimeline();
    listen(timeline);
    node->runAction(timeline);
    timeline->setTimeSpeed(2);
    timeline->play("tail", false);
    // At speed 2, three frames of time move the clip from 20 to 26, short of the event at 29.
    step(FrameSeconds * 3);
    // Far longer than what is left: the clip stops at 30 instead of wrapping, and the events at 29
    // and 30 still fire once each.
    step(FrameSeconds * 100);
    EXPECT_EQ(log, (std::vector<std::string> {"e29", "e30", "end:tail", "last"}));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(animated->getPositionX(), 30);

    log.clear();
    // Jumps both ways over the events at 5, and lands on the one at 29. Going to a frame poses the
    // node but fires nothing, and the paused steps afterwards add nothing.
    timeline->gotoFrameAndPause(3);
    timeline->gotoFrameAndPause(29);
    timeline->gotoFrameAndPause(1);
    step(Frame, 5);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimelineTest, ACallbackMayStartAnotherClipOrReleaseTheTimeline)
{
    // Held by a reference of the test's own, since no action manager runs this timeline.
    RefPtr<Timeline> timeline = makeTimeline();
    listen(timeline);
    // Replaces the logger that listen set for "tail". Starting "whole" from inside the callback
    // makes the finished pass stale, so its last-frame call has to be dropped.
    timeline->setAnimationEndCallFunc("tail", [&] {
        log.push_back("end:tail");
        timeline->play("whole", false);
    });
    timeline->setLastFrameCallFunc([&] { log.push_back("never: the clip changed first"); });
    // Stepped by hand, without the action manager.
    timeline->startWithTarget(node);
    timeline->play("tail", false);
    // Twelve frames from 20 run past the end at 30, which triggers the callback and so the change
    // of clip.
    timeline->step(FrameSeconds * 12);
    EXPECT_EQ(log, (std::vector<std::string> {"e29", "e30", "end:tail"}));
    // Six frames into "whole" take it past the two events at 5 but not near 29.
    timeline->step(FrameSeconds * 6);
    EXPECT_EQ(log.back(), "e5@a");

    // Counted while the timeline is still alive, so that the final check can see it go.
    std::int64_t before = Ref::liveObjects();
    log.clear();
    timeline->setLastFrameCallFunc(nullptr);
    timeline->setFrameEventCallFunc([&](const FrameEvent& event, Node*) {
        log.push_back("released at " + event.name);
        // Gives up the test's reference while the timeline is still inside step, so step itself
        // has to keep the object alive until it is done.
        timeline = nullptr;
    });
    // Empties the pool first, so that a reference waiting there does not keep the timeline alive
    // past the callback.
    AutoreleasePool::instance().drain();
    // Used only to enter step, because the callback clears the smart pointer. After the step it
    // may dangle and must not be used.
    Timeline* raw = timeline.get();
    // The clip has already passed frame 5, so the first event that this step meets is e29.
    raw->step(FrameSeconds * 30);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "released at e29");
    EXPECT_EQ(timeline.get(), nullptr);
    EXPECT_LT(Ref::liveObjects(), before);
}

// How an interval action drives a clip frame by frame: set the frame, then apply it without time.
TEST_F(TimelineTest, SettingFramesAndApplyingThemFiresWhatWasPassedAndTheEndOnce)
{
    RefPtr<Timeline> timeline = makeTimeline();
    listen(timeline);
    timeline->startWithTarget(node);
    timeline->play("whole", false);
    // The repeated 12 and 30 show that applying the same frame again fires nothing more. Moving
    // from 3 to 12 fires both events at 5, and moving from 12 to 30 fires the rest, the clip end
    // and the last-frame call.
    for (int frame : {0, 3, 12, 12, 30, 30}) {
        timeline->setCurrentFrame(frame);
        timeline->applyCurrentFrame();
        EXPECT_EQ(animated->getPositionX(), frame);
    }
    EXPECT_EQ(log, (std::vector<std::string> {"e0", "e5@a", "e5@a", "e29", "e30", "end:whole", "last"}));
}

TEST_F(TimelineTest, BindsByIdBelowItsTargetBesideAnotherTimeline)
{
    auto* inner = Node::create();
    inner->setTimelineId("b");
    animated->addChild(inner);
    auto* other = Timeline::create();
    other->setDuration(10);
    other->addTrack({"b", TrackProperty::Rotation, {key(0, 0, 0, KeyEasing::Hold), key(10, 90)}});
    // No node has this id; the track must be passed over without disturbing the one beside it.
    other->addTrack({"missing", TrackProperty::Opacity, {key(0, 10)}});
    auto* first = makeTimeline();

    // One on the ancestor of both animated nodes, one on the inner node itself.
    scene->runAction(first);
    // The target itself carries the id "b", so the search has to include the node that the
    // timeline runs on as well as those below it.
    inner->runAction(other);
    first->gotoFrameAndPlay(0, true);
    other->gotoFrameAndPlay(0, false);
    // Half frames count: the linear track gives x 9.5, while the held rotation key stays at 0
    // until frame 10.
    step(FrameSeconds * 9.5f);
    EXPECT_NEAR(animated->getPositionX(), 9.5f, 1e-3);
    EXPECT_EQ(inner->getRotation(), 0) << "a held key keeps its value until the next";
    // Reaches 10.5, past the duration of 10; the single pass ends on its last key at 90.
    step(FrameSeconds);
    EXPECT_EQ(inner->getRotation(), 90);
}

TEST_F(TimelineTest, FrameKeysShowSpriteFramesAndClonesDropTheSecondName)
{
    auto* cache = SpriteFrameCache::getInstance();
    for (const char* name : {"one.png", "two.png"}) {
        // The frames have no texture, as only which frame object the sprite shows is compared.
        cache->addSpriteFrame(SpriteFrame::createWithTexture(nullptr, {0, 0, 4, 4}), name);
    }
    auto* sprite = Sprite::create();
    sprite->setTimelineId("s");
    node->addChild(sprite);
    auto* timeline = Timeline::create();
    timeline->setDuration(10);
    TimelineTrack track {"s", TrackProperty::Frame, {key(0, 0), key(5, 0)}};
    track.keys[0].frameName = "one.png";
    track.keys[1].frameName = "two.png";
    track.keys[1].baseName = "base";
    timeline->addTrack(track);
    // A clone copies the tracks with their keys but leaves out baseName, the second name set
    // above.
    Timeline* copy = timeline->clone();
    EXPECT_EQ(copy->getTracks()[0].keys[1].frameName, "two.png");
    EXPECT_TRUE(copy->getTracks()[0].keys[1].baseName.empty());

    copy->startWithTarget(node);
    // Frame 7 lies past the key at 5, so it shows two.png; going back to 2 must bring one.png
    // again. Frame names are not blended but hold until the next key.
    copy->setCurrentFrame(7);
    copy->applyCurrentFrame();
    EXPECT_EQ(sprite->getSpriteFrame(), cache->findSpriteFrame("two.png"));
    copy->setCurrentFrame(2);
    copy->applyCurrentFrame();
    EXPECT_EQ(sprite->getSpriteFrame(), cache->findSpriteFrame("one.png"));
    // The cache is shared by the whole process, so these names would otherwise be found by later
    // tests.
    cache->removeSpriteFrames();
}

// Scene files on disk: a sheet, scenes that nest, and broken files.
class SceneReaderTest : public ActionFixture {
protected:
    // Lays out the folder as the scenes expect it, with scenes in skeno and sheets in res, and
    // adds it to the search paths so that relative names resolve there.
    void SetUp() override
    {
        ActionFixture::SetUp();
        std::filesystem::create_directories(folder / "skeno");
        std::filesystem::create_directories(folder / "res");
        FileUtils::getInstance().addSearchPath(folder.path, true);
        FontLibrary::getInstance().setFallbackFonts({TestFont});
    }
    // Takes back what the test left in shared state. Tests reuse names such as res/bits.plist, so
    // a sheet, texture or timeline kept from an earlier one could be found in place of the new
    // file.
    void TearDown() override
    {
        auto paths = FileUtils::getInstance().getSearchPaths();
        // Removes only this folder and keeps whatever other search paths were set.
        std::erase(paths, folder.path);
        FileUtils::getInstance().setSearchPaths(paths);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        TimelineCache::getInstance()->clear();
        ActionFixture::TearDown();
    }

    // The stream closes at the end of the statement, so the file is complete before a reader opens
    // it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    void writeSheet()
    {
        // A white image of 16 by 8 pixels, room for two frames of 8 by 8 side by side: a.png at x
        // 0 and b.png at x 8.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        IMG_SavePNG(surface, (folder / "res/bits.png").c_str());
        SDL_FreeSurface(surface);
        auto frame = [](const char* name, int x) {
            return std::string("<key>") + name + "</key><dict><key>x</key><integer>" + std::to_string(x)
                + "</integer><key>y</key><integer>0</integer><key>width</key><integer>8</integer>"
                  "<key>height</key><integer>8</integer><key>rotated</key><false/><key>offsetX</key><real>0</"
                  "real>"
                  "<key>offsetY</key><real>0</real><key>sourceWidth</key><integer>8</integer>"
                  "<key>sourceHeight</key><integer>8</integer></dict>";
        };
        write("res/bits.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key><string>bits.png</string>"
            "<key>textureWidth</key><integer>16</integer><key>textureHeight</key><integer>8</integer>"
            "<key>frames</key><dict>"
                + frame("original/a.png", 0) + frame("original/b.png", 8) + "</dict></dict></plist>");
    }

    // Built before SetUp runs, and a new one for each test, so files do not carry over.
    eng::test::TemporaryFolder folder;
};

// Fades from 200 to 0 if played. The card test never plays it, so its opacity has to stay at 200.
const char* const PuffScene = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "id": "puff", "name": "puff", "opacity": 200},
  "timeline": {"duration": 10, "tracks": [{"node": "puff", "property": "opacity",
    "keys": [{"frame": 0, "value": 200}, {"frame": 10, "value": 0}]}]}})";

// One child of each kind the test looks at: a sprite, a nested scene, a nine-slice and a text. The
// timeline eases the sprite from x 50 to 70 and changes its frame at 10, where the "flip" event
// also sits.
const char* const CardScene = R"({"format": "kz2-scene", "version": 1, "sheets": ["res/bits.plist"],
  "root": {"type": "node", "id": "card", "name": "card", "size": [100, 50], "children": [
    {"type": "sprite", "id": "card.face", "name": "face", "frame": "original/a.png", "position": [50, 25],
     "z": 2, "color": [255, 0, 0], "tag": 7},
    {"type": "scene", "scene": "puff", "name": "smoke", "position": [10, 10], "z": -1},
    {"type": "nineSlice", "name": "panel", "frame": "original/b.png", "insets": [2, 2, 2, 2], "size": [40, 30]},
    {"type": "text", "name": "title", "text": "Hi", "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "fontSize": 20, "align": "center"}]},
  "timeline": {"duration": 20, "speed": 2,
    "tracks": [{"node": "card.face", "property": "position",
                "keys": [{"frame": 0, "value": [50, 25], "ease": "sineInOut"}, {"frame": 20, "value": [70, 25]}]},
               {"node": "card.face", "property": "frame",
                "keys": [{"frame": 0, "value": "original/a.png"}, {"frame": 10, "value": "original/b.png"}]}],
    "events": [{"frame": 10, "name": "flip", "node": "card.face"}],
    "clips": [{"name": "flip", "start": 0, "end": 20}]}})";

TEST_F(SceneReaderTest, LoadsSheetsNodesAndTimelinesNestedScenesIncluded)
{
    writeSheet();
    write("skeno/puff.scene", PuffScene);
    // The sheet and the nested scene are written before the card is loaded, as loading the card
    // needs both.
    write("skeno/card.scene", CardScene);
    Node* card = SceneReader::createNode("skeno/card.scene");
    ASSERT_EQ(card->getChildrenCount(), 4u);
    EXPECT_EQ(card->getName(), "card");
    EXPECT_EQ(card->getContentSize(), (Size {100, 50}));
    // The file mentions neither setting, so this pins what a loaded node gets by default.
    EXPECT_TRUE(card->isCascadeOpacityEnabled() && card->isCascadeColorEnabled());

    auto* face = dynamic_cast<Sprite*>(card->getChildByName("face"));
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->getSpriteFrame(), nullptr);
    EXPECT_EQ(face->getSpriteFrame()->getName(), "original/a.png");
    EXPECT_EQ(face->getContentSize(), (Size {8, 8}));
    EXPECT_EQ(face->getTag(), 7);
    EXPECT_EQ(face->getLocalZOrder(), 2);
    EXPECT_EQ(face->getColor(), (Color3B {255, 0, 0}));

    auto* panel = dynamic_cast<Scale9Sprite*>(card->getChildByName("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), (Size {40, 30}));
    // Insets of 2 on each side of an 8 by 8 frame leave a middle of 4 by 4 that starts at 2, 2.
    EXPECT_EQ(panel->getCapInsets(), (Rect {2, 2, 4, 4}));
    auto* title = dynamic_cast<Label*>(card->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hi");
    EXPECT_GT(title->getContentSize().width, 0);
    EXPECT_EQ(title->getAnchorPoint(), (Vec2 {0.5f, 0.5f}));

    Node* smoke = card->getChildByName("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getPosition(), (Vec2 {10, 10}));
    // The nested scene keeps a timeline of its own on its own root, found under the same tag as
    // the outer one, so each is looked up on its node.
    auto* smokeTimeline = dynamic_cast<Timeline*>(smoke->getActionByTag(TimelineActionTag));
    ASSERT_NE(smokeTimeline, nullptr);

    auto* timeline = dynamic_cast<Timeline*>(card->getActionByTag(TimelineActionTag));
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(timeline->getTimeSpeed(), 2);
    ASSERT_NE(timeline->getAnimationInfo("flip"), nullptr);
    EXPECT_EQ(timeline->getAnimationInfo("flip")->endIndex, 20);

    // Played once in the scene: speed 2 covers the 20 frames in a sixth of a second.
    std::vector<std::string> events;
    timeline->setFrameEventCallFunc([&](const FrameEvent& event, Node* at) {
        events.push_back(event.name + "@" + (at ? at->getName() : "?"));
    });
    // The steps below drive the timeline through the running scene, so the card has to be part of
    // it first.
    scene->addChild(card);
    timeline->play("flip", false);
    // A twelfth of a second is 5 frames at 60 a second, and 10 at speed 2. That is halfway, where
    // sineInOut gives exactly one half: 50 + 20 * 0.5 = 60. Frame 10 also brings the second sprite
    // frame and the event.
    step(1.0f / 12);
    EXPECT_NEAR(face->getPositionX(), 60, 1e-3);
    EXPECT_EQ(face->getSpriteFrame(), SpriteFrameCache::getInstance()->findSpriteFrame("original/b.png"));
    EXPECT_EQ(events, std::vector<std::string> {"flip@face"});
    EXPECT_EQ(smoke->getOpacity(), 200) << "the nested timeline has not been told to play";

    // Loading again reuses the loaded sheet; the timeline cache keeps one parsed copy.
    Node* again = SceneReader::createNode("skeno/card.scene");
    EXPECT_EQ(again->getChildrenCount(), 4u);
    Timeline* kept = TimelineCache::getInstance()->getTimeline("skeno/card.scene");
    ASSERT_NE(kept, nullptr);
    // getTimeline hands out the same cached object each time, whereas createTimeline below makes a
    // separate one that a node can run without touching the cached one.
    EXPECT_EQ(TimelineCache::getInstance()->getTimeline("skeno/card.scene"), kept);
    Timeline* copy = TimelineCache::getInstance()->createTimeline("skeno/card.scene");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, kept);
    EXPECT_EQ(copy->getTracks().size(), 2u);
}

// Holds one widget of each kind checked below, with two values that cannot be taken as written: a
// text longer than its maxLength of 3, and the unknown direction "sideways". Some widgets give no
// size, so that their image has to supply it.
const char* const MenuScene = R"({"format": "kz2-scene", "version": 1, "sheets": ["res/bits.plist"],
  "root": {"type": "layout", "name": "menu", "size": [200, 100], "clip": true, "background": [10, 20, 30],
   "children": [
    {"type": "button", "name": "play", "normal": "original/a.png", "pressed": "original/b.png",
     "insets": [2, 2, 2, 2], "size": [60, 20], "title": "Play", "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "fontSize": 12, "position": [100, 50], "tag": 3},
    {"type": "textWidget", "name": "score", "text": "12", "fontSize": 10, "align": "right"},
    {"type": "imageView", "name": "badge", "frame": "original/b.png"},
    {"type": "editBox", "name": "who", "frame": "original/a.png", "placeholder": "Name", "maxLength": 3,
     "text": "Ladybird"},
    {"type": "loadingBar", "name": "progress", "frame": "original/a.png", "percent": 40, "direction": "right"},
    {"type": "listView", "name": "levels", "direction": "horizontal", "margin": 4, "size": [100, 30], "children": [
      {"type": "imageView", "frame": "original/a.png"}, {"type": "imageView", "frame": "original/b.png"}]},
    {"type": "scrollView", "name": "news", "direction": "sideways", "innerSize": [100, 400], "size": [100, 50]}]}})";

TEST_F(SceneReaderTest, MenusFindTheirWidgetsByNameWithTheirImagesAndSettings)
{
    writeSheet();
    write("skeno/menu.scene", MenuScene);
    // Set up before loading, so that the reports made while the scene is read are collected.
    eng::test::ReportCapture capture;
    auto* menu = dynamic_cast<ui::Layout*>(SceneReader::createNode("skeno/menu.scene"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isClippingEnabled());
    EXPECT_EQ(menu->getBackGroundColorType(), ui::Layout::BackGroundColorType::Solid);
    EXPECT_EQ(menu->getContentSize(), (Size {200, 100}));

    auto* play = dynamic_cast<ui::Button*>(menu->getChildByName("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getTitleText(), "Play");
    EXPECT_TRUE(play->isScale9Enabled());
    EXPECT_EQ(play->getContentSize(), (Size {60, 20})) << "a given size wins over the image's";
    EXPECT_EQ(play->getRendererNormal()->getCapInsets(), (Rect {2, 2, 4, 4}));
    EXPECT_EQ(play->getTag(), 3);
    EXPECT_EQ(play->getPosition(), (Vec2 {100, 50}));

    auto* score = dynamic_cast<ui::Text*>(menu->getChildByName("score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "12");
    auto* badge = dynamic_cast<ui::ImageView*>(menu->getChildByName("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getContentSize(), (Size {8, 8})) << "no size given: the frame's";
    auto* who = dynamic_cast<ui::EditBox*>(menu->getChildByName("who"));
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(who->getContentSize(), (Size {8, 8})) << "no size given: the background frame's";
    EXPECT_EQ(who->getText(), "Lad") << "the length limit applies to the text the scene gives";
    auto* progress = dynamic_cast<ui::LoadingBar*>(menu->getChildByName("progress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getPercent(), 40);
    EXPECT_EQ(progress->getDirection(), ui::LoadingBar::Direction::Right);

    auto* levels = dynamic_cast<ui::ListView*>(menu->getChildByName("levels"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getDirection(), ui::ScrollView::Direction::Horizontal);
    EXPECT_EQ(levels->getItems().size(), 2u) << "children of a list are its items";
    // Places the items now, without waiting for a frame, so that their boxes can be compared.
    levels->doLayout();
    std::vector<ui::Widget*> items = levels->getItems();
    EXPECT_FLOAT_EQ(items[1]->getBoundingBox().minX() - items[0]->getBoundingBox().maxX(), 4) << "the margin";

    auto* news = dynamic_cast<ui::ScrollView*>(menu->getChildByName("news"));
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->getInnerContainerSize(), (Size {100, 400}));
    EXPECT_EQ(news->getDirection(), ui::ScrollView::Direction::Vertical)
        << "an unknown direction keeps the default";
    // Only the unknown direction is reported; the shortened edit box text is not, as the limit is
    // an ordinary setting.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_NE(capture.reports[0].find("sideways"), std::string::npos) << capture.reports[0];
}

TEST_F(SceneReaderTest, MissingOrBrokenFilesGiveOneReportAndAnEmptyNode)
{
    // A valid scene whose first half serves as the truncated case.
    const std::string card = CardScene;
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"missing", ""},
        {"truncated", card.substr(0, card.size() / 2)},
        {"not JSON", "\x01\x02 garbage"},
        {"another format", R"({"format": "other", "root": {}})"},
        {"a list", "[1, 2]"},
        {"no root", R"({"format": "kz2-scene"})"},
        {"root not an object", R"({"format": "kz2-scene", "root": [1, 2]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that the count of one starts from zero.
        eng::test::ReportCapture capture;
        // Empty content stands for no file at all, not for an empty one.
        if (!c.content.empty()) {
            write("skeno/broken.scene", c.content);
        } else {
            std::filesystem::remove(folder / "skeno/broken.scene");
        }
        // Hides the fixture's member of the same name; the checks below concern the loaded node.
        Node* node = SceneReader::createNode("skeno/broken.scene");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getChildrenCount(), 0u);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        ASSERT_EQ(capture.reports.size(), 1u);
        EXPECT_NE(capture.reports[0].find("skeno/broken.scene"), std::string::npos) << capture.reports[0];
        // Asked only after the reports are counted, so that nothing this lookup does can change
        // the count.
        EXPECT_EQ(TimelineCache::getInstance()->getTimeline("skeno/broken.scene"), nullptr);
    }
}

TEST_F(SceneReaderTest, BadPartsAreReportedAndSkippedAndSelfNestingStops)
{
    eng::test::ReportCapture capture;
    // The scene names itself as its root, which would nest without end if the reader did not stop
    // it.
    write("skeno/loop.scene", R"({"format": "kz2-scene", "root": {"type": "scene", "scene": "loop"}})");
    write("skeno/parts.scene", R"({"format": "kz2-scene", "root": {"children": [
        {"type": "sprite", "frame": "nowhere.png", "name": "frameless"},
        {"type": "gizmo", "name": "unknown"},
        {"name": "bad position", "position": [1]}]},
      "timeline": {"duration": 5, "tracks": [
        {"node": "x", "property": "wobble", "keys": []},
        {"node": "x", "property": "rotation", "keys": [{"frame": 1, "value": 5}, {"frame": 1, "value": 6}]}],
       "clips": [{"name": "late", "start": 2, "end": 9}]}})");
    Node* parts = SceneReader::createNode("skeno/parts.scene");
    // The unknown type is dropped, but the sprite without a frame and the node with a bad position
    // remain, each without the part that failed.
    EXPECT_EQ(parts->getChildrenCount(), 2u);
    EXPECT_NE(parts->getChildByName("frameless"), nullptr);
    auto* timeline = dynamic_cast<Timeline*>(parts->getActionByTag(TimelineActionTag));
    ASSERT_NE(timeline, nullptr);
    // The track with the unknown property is left out. The rotation track stays but keeps only one
    // of its two keys, as both sit on frame 1.
    EXPECT_EQ(timeline->getTracks().size(), 1u);
    EXPECT_EQ(timeline->getTracks()[0].keys.size(), 1u);
    // The clip ends at 9, past the duration of 5, so it is refused as a whole rather than
    // shortened.
    EXPECT_FALSE(timeline->hasAnimationInfo("late"));
    // One for each bad part: the sprite's frame, the unknown type, the short position, the unknown
    // property, the repeated key and the late clip.
    EXPECT_EQ(capture.reports.size(), 6u);

    // A frame that no sheet has is reported once, naming the file, not once a frame.
    write("skeno/lost.scene", R"({"format": "kz2-scene", "root": {"type": "sprite", "id": "lost"},
      "timeline": {"duration": 10, "tracks": [{"node": "lost", "property": "frame",
        "keys": [{"frame": 0, "value": "gone.png"}]}]}})");
    capture.reports.clear();
    Node* lost = SceneReader::createNode("skeno/lost.scene");
    scene->addChild(lost);
    // Looping over 10 frames for 30 steps meets the missing frame again and again, so a report on
    // each try would be counted.
    dynamic_cast<Timeline*>(lost->getActionByTag(TimelineActionTag))->gotoFrameAndPlay(0, true);
    step(Frame, 30);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_NE(capture.reports[0].find("skeno/lost.scene"), std::string::npos) << capture.reports[0];

    capture.reports.clear();
    Node* loop = SceneReader::createNode("skeno/loop.scene");
    EXPECT_NE(loop, nullptr);
    EXPECT_EQ(capture.reports.size(), 1u);
}

// A node's custom property is a short label: one of another kind or past the limit is refused with a
// report and the node loads without it.
TEST_F(SceneReaderTest, CustomPropertiesAreShortTextsAndOthersAreRefused)
{
    eng::test::ReportCapture capture;
    // Exactly the longest text allowed. "oversized" adds one character to it, which makes 65.
    const std::string longest(64, 'a');
    // The value goes in as raw JSON, so a text must bring its own quotes while 7 and the list go
    // in bare. Each child ends with a comma, which is why the last one, "plain", is written out by
    // hand.
    auto child = [](const std::string& name, const std::string& value) {
        return R"({"name": ")" + name + R"(", "customProperty": )" + value + "}, ";
    };
    write("skeno/labels.scene",
        R"({"format": "kz2-scene", "root": {"children": [)" + child("labelled", R"("medium_group")")
            + child("longest", '"' + longest + '"') + child("oversized", '"' + longest + "b\"")
            + child("number", "7") + child("list", R"(["big-group"])") + R"({"name": "plain"}]}})");
    Node* labels = SceneReader::createNode("skeno/labels.scene");
    // All six nodes load; a refused property costs the node only that property.
    ASSERT_EQ(labels->getChildrenCount(), 6u);
    EXPECT_EQ(labels->getChildByName("plain")->getCustomProperty(), "");
    EXPECT_EQ(labels->getChildByName("labelled")->getCustomProperty(), "medium_group");
    EXPECT_EQ(labels->getChildByName("longest")->getCustomProperty(), longest);
    for (const char* refused : {"oversized", "number", "list"}) {
        EXPECT_EQ(labels->getChildByName(refused)->getCustomProperty(), "") << refused;
    }
    // One report for each refused value, in the order of the file, so the first concerns the text
    // that is too long.
    ASSERT_EQ(capture.reports.size(), 3u);
    EXPECT_NE(capture.reports[0].find("longer than 64"), std::string::npos) << capture.reports[0];
}

} // namespace
