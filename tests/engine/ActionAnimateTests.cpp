/*
 * Runs frame animations on a sprite and compares the name of the frame on show with the time
 * stepped so far. A listener gathers the user info of displayed frames into one list, which shows
 * that frames jumped over in a long step are still announced. The sprite tests rely on the first
 * step after a start counting no time. The last test needs no scene, as it calls the static
 * position arithmetic directly.
 */
#include "ActionTestSupport.h"

#include "Actions/Animate.h"
#include "Input/Event.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Render/Sprite.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace eng;
using eng::testing::ActionFixture;
using eng::testing::Frame;

namespace {

class AnimateTest : public ActionFixture {
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        sprite = Sprite::create();
        scene->addChild(sprite);
        // Widths run from 10 to 13, so the content size also tells which frame was applied. The
        // vector holds references that keep the frames alive between animations.
        for (int i = 0; i < 4; ++i) {
            auto* frame = SpriteFrame::createWithTexture(nullptr, {0, 0, 10.0f + static_cast<float>(i), 10});
            frame->setName("frame" + std::to_string(i));
            frames.emplace_back(frame);
        }
        listener = EventListenerCustom::create(
            std::string(AnimationFrameDisplayedEvent), [this](EventCustom* event) {
                auto* shown = static_cast<AnimationFrameDisplayed*>(event->getUserData());
                announced.push_back(shown->userInfo->at("mark").asString());
            });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }
    void TearDown() override
    {
        // The callback captures this and writes to announced, so it is unhooked before the fixture
        // shuts down.
        director->getEventDispatcher()->removeEventListener(listener);
        ActionFixture::TearDown();
    }

    // Frames 0..3 at 0.1 s each; frames 1 and 3 carry user info.
    Animation* animation(std::uint32_t loops)
    {
        std::vector<AnimationFrame*> list;
        for (int i = 0; i < 4; ++i) {
            ValueMap info;
            if (i % 2 == 1) {
                info["mark"] = Value(std::string("m") + std::to_string(i));
            }
            list.push_back(AnimationFrame::create(frames[static_cast<std::size_t>(i)].get(), 1, info));
        }
        return Animation::create(list, 0.1f, loops);
    }
    std::string shownName() const
    {
        return sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }

    Sprite* sprite = nullptr;
    std::vector<RefPtr<SpriteFrame>> frames;
    EventListenerCustom* listener = nullptr;
    std::vector<std::string> announced;
};

TEST_F(AnimateTest, KeepsItsLastFrameAndAnnouncesUserInfoOverSkippedFrames)
{
    auto* animate = Animate::create(animation(1));
    sprite->runAction(animate);
    step(Frame);
    EXPECT_EQ(shownName(), "frame0");
    EXPECT_EQ(sprite->getContentSize().width, 10);
    step(0.25f); // skips frame 1
    EXPECT_EQ(shownName(), "frame2");
    EXPECT_EQ(announced, std::vector<std::string> {"m1"});
    step(1);
    EXPECT_EQ(shownName(), "frame3");
    EXPECT_EQ(announced, (std::vector<std::string> {"m1", "m3"}));

    // The same action runs again from its first frame.
    sprite->runAction(animate);
    step(Frame);
    EXPECT_EQ(shownName(), "frame0");
    step(1);
    EXPECT_EQ(announced, (std::vector<std::string> {"m1", "m3", "m1", "m3"}));
    EXPECT_EQ(shownName(), "frame3");
}

TEST_F(AnimateTest, LoopsAndRestoresTheOriginalFrameWhenAsked)
{
    // Frame 2 differs from the animation's last frame, so the end state shows whether the restore
    // took place.
    sprite->setSpriteFrame(frames[2].get());
    auto* looped = animation(3);
    looped->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(looped));
    step(Frame);
    // One loop lasts 0.4 s, so this is 0.05 s into the second; the next step reaches 1.25 s, past
    // the end at 1.2 s.
    step(0.45f);
    EXPECT_EQ(shownName(), "frame0"); // second loop
    step(0.8f);
    EXPECT_EQ(shownName(), "frame2");
    EXPECT_EQ(announced, (std::vector<std::string> {"m1", "m3", "m1", "m3", "m1", "m3"}));
}

TEST(AnimateFramePosition, CountsLoopsInWholeNumbersToTheLargestCount)
{
    const std::vector<float> split {0, 0.25f, 0.5f, 0.75f};
    constexpr std::uint32_t Most = std::numeric_limits<std::int32_t>::max();
    // Full progress gives the last frame of the last loop, not frame 0 of a loop beyond the end.
    EXPECT_EQ(Animate::framePosition(split, Most, 1), (std::pair<std::uint32_t, std::size_t> {Most - 1, 3}));
    // Half of Most is 1073741823.5, so 1073741823 loops are complete. A float rounds Most up to
    // 2147483648, and half of that would be one loop too many.
    EXPECT_EQ(Animate::framePosition(split, Most, 0.5f).first, Most / 2);
    EXPECT_EQ(Animate::framePosition(split, 1000, 0.9999f), (std::pair<std::uint32_t, std::size_t> {999, 3}));
    // 0.3 of 4 loops is 1.2: loop 1 with 0.2 of it gone, before frame 1 begins at 0.25.
    EXPECT_EQ(Animate::framePosition(split, 4, 0.3f), (std::pair<std::uint32_t, std::size_t> {1, 0}));
    EXPECT_EQ(Animate::framePosition(split, 4, -0.2f), (std::pair<std::uint32_t, std::size_t> {0, 0}));
}

} // namespace
