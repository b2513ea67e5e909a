/*
 * Drives an EffectsSystem with suit-change messages and checks which themes it makes, wakes, feeds
 * and destroys. Probe themes registered in the EntityFactory append each call they get to one
 * shared journal, so a test can compare the exact order across instances. The fixture swaps in its
 * own registry, report sink and notification center before a test and puts global state back
 * afterwards, which is why a system must live inside the test body.
 */
#include "Effects/EffectsSystem.h"
#include "Base/Report.h"
#include "Core/NotificationCenter.h"
#include "Effects/Effects.h"
#include "Effects/OriginalEffects.h"
#include "Factory/EntityFactory.h"
#include "Resources/ResourceLibrary.h"

#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

// What the probe themes saw, in order, across all instances.
std::vector<std::string> journal;

// The key is a template argument, so each probe is its own type that createEffect can make without
// arguments. It has to name an array with static storage, as the constants below do; a string
// literal would not compile here.
template<const char* Key> class ProbeEffects : public Effects {
public:
    void awake() override { journal.push_back(std::string(Key) + " awake"); }
    void destruct() override { journal.push_back(std::string(Key) + " destruct"); }
    void handleMessage(Message& message) override
    {
        journal.push_back(std::string(Key) + " message " + std::to_string(message.id));
    }
    void moveWithOffset(float offset) override
    {
        journal.push_back(std::string(Key) + " offset " + std::to_string(static_cast<int>(offset)));
    }
};

constexpr char Rainy[] = "rainy";
constexpr char Punk[] = "punk";

class EffectsSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        // Emptied first, so that just the keys added below are known and any other key counts as
        // unknown.
        EntityFactory::clear();
        EntityFactory::addEffectsToMap(Rainy, createEffect<ProbeEffects<Rainy>>);
        EntityFactory::addEffectsToMap(Punk, createEffect<ProbeEffects<Punk>>);
        EntityFactory::addEffectsToMap(OriginalEffects::ThemeKey, createEffect<OriginalEffects>);
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture goes.
        previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        setGlobalNotificationCenter(&center);
    }
    void TearDown() override
    {
        setGlobalNotificationCenter(nullptr);
        eng::setReportSink(previousSink);
        EntityFactory::clear();
        // Other tests find the registry as start-up leaves it.
        EntityFactory::prepareFactory();
    }
    void switchTo(EffectsSystem& system, const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        system.handleMessage(message);
    }

    NotificationCenter center;
    std::vector<std::string> reports;
    eng::ReportSink previousSink;
};

TEST_F(EffectsSystemTest, AThemeIsMadeOnceASceneAndWakesBeforeItsFirstMessage)
{
    {
        EffectsSystem system;
        switchTo(system, Rainy);
        switchTo(system, Punk);
        switchTo(system, Rainy);
        EXPECT_EQ(system.themeCount(), 2u);
    }
    // The new theme wakes before the delivery, which reaches the older themes first.
    const std::vector<std::string> expected
        = {"rainy awake", "rainy message 27", "punk awake", "rainy message 27", "punk message 27",
            "rainy message 27", "punk message 27", "rainy destruct", "punk destruct"};
    // Compared after the inner block has closed, because the two destruct entries are written as
    // the system goes out of scope.
    EXPECT_EQ(journal, expected);
}

TEST_F(EffectsSystemTest, AKeyOfAnotherCaseOrLengthLeavesNoActiveThemeButStillReachesTheHeldOnes)
{
    EffectsSystem system;
    switchTo(system, Rainy);
    Effects* rainy = system.getActiveEffect();
    ASSERT_NE(rainy, nullptr);
    // One key differs in case, one is a letter too long and one a letter too short, so a lookup by
    // prefix or without case would be caught. Each gives one report, three in all.
    for (const char* key : {"Rainy", "rainyy", "rain"}) {
        journal.clear();
        switchTo(system, key);
        EXPECT_EQ(system.getActiveEffect(), nullptr) << key;
        EXPECT_EQ(journal, std::vector<std::string> {"rainy message 27"}) << key;
    }
    EXPECT_EQ(reports.size(), 3u);
    switchTo(system, Rainy);
    // The same pointer as before: the unknown keys cleared the active theme but did not drop the
    // held object.
    EXPECT_EQ(system.getActiveEffect(), rainy);
}

TEST_F(EffectsSystemTest, EveryHeldThemeHearsEveryMessageAndScrollInTheOrderMade)
{
    EffectsSystem system;
    switchTo(system, Rainy);
    switchTo(system, Punk);
    journal.clear();
    Message other(Msg_Game_Finished);
    system.handleMessage(other);
    system.moveWithOffset(12);
    system.moveWithOffset(-3);
    const std::vector<std::string> expected = {"rainy message 31", "punk message 31", "rainy offset 12",
        "punk offset 12", "rainy offset -3", "punk offset -3"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EffectsSystemTest, TheOriginalThemeLeavesOnlyForAnotherKeyAndThenStopsTheMusic)
{
    struct MusicStops : MessageHandler {
        int count = 0;
        // The comparison adds 1 for a music stop and 0 for any other message.
        void handleMessage(Message& message) override { count += message.id == Msg_Stop_Background_Music; }
    } stops;
    center.registerHandler(&stops);
    EffectsSystem system;
    switchTo(system, OriginalEffects::ThemeKey);
    auto* original = static_cast<OriginalEffects*>(system.getActiveEffect());
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->state(), OriginalEffects::State::Entered);
    // Its own key while entered must not count as leaving, so the state stays and no stop is sent.
    switchTo(system, OriginalEffects::ThemeKey);
    EXPECT_EQ(original->state(), OriginalEffects::State::Entered);
    EXPECT_EQ(stops.count, 0);
    switchTo(system, Rainy);
    EXPECT_EQ(original->state(), OriginalEffects::State::Idle);
    EXPECT_EQ(stops.count, 1);
    // The center belongs to the fixture and outlives this local handler, so it must not keep its
    // address.
    center.unregisterHandler(&stops);
}

} // namespace
} // namespace kz2
