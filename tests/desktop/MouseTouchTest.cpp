/*
 * Feeds mouse presses, moves and releases to MouseTouch and checks the single touch that comes
 * out, including the calls that must yield no event.
 */
#include "MouseTouch.h"

#include <gtest/gtest.h>

using namespace kz2::desktop;
using Phase = TouchEvent::Phase;

TEST(MouseTouch, AShakyClickIsATapWhereTheButtonWentDown)
{
    MouseTouch mouse;
    EXPECT_EQ(mouse.press({100, 200}), (TouchEvent {Phase::Began, {100, 200}}));
    EXPECT_FALSE(mouse.move({103, 201}));
    EXPECT_FALSE(mouse.move({100, 204})); // exactly on the edge of the dead zone
    // The release reports the press point, not {102, 202}, because the pointer never left the dead
    // zone.
    EXPECT_EQ(mouse.release({102, 202}), (TouchEvent {Phase::Ended, {100, 200}}));
    EXPECT_FALSE(mouse.isDown());
}

TEST(MouseTouch, ADragMovesFromTheFirstStepOutOfTheDeadZone)
{
    MouseTouch mouse;
    mouse.press({100, 200});
    EXPECT_EQ(mouse.move({106, 200}), (TouchEvent {Phase::Moved, {106, 200}}));
    EXPECT_EQ(mouse.move({102, 200}), (TouchEvent {Phase::Moved, {102, 200}})) << "back inside still moves";
    // A move to the position already reported yields nothing.
    EXPECT_FALSE(mouse.move({102, 200}));
    EXPECT_EQ(mouse.release({90, 210}), (TouchEvent {Phase::Ended, {90, 210}}));
}

TEST(MouseTouch, NothingWithoutTheButtonAndCancelEndsTheTouch)
{
    MouseTouch mouse;
    EXPECT_FALSE(mouse.move({10, 10}));
    EXPECT_FALSE(mouse.release({10, 10}));
    EXPECT_FALSE(mouse.cancel());
    mouse.press({10, 10});
    EXPECT_FALSE(mouse.press({50, 50})) << "one finger only";
    mouse.move({40, 40});
    // The refused press at {50, 50} left the touch alone, so cancel reports the last drag
    // position, and the release after it finds no touch to end.
    EXPECT_EQ(mouse.cancel(), (TouchEvent {Phase::Cancelled, {40, 40}}));
    EXPECT_FALSE(mouse.release({40, 40}));
}
