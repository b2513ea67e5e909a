/*
 * Decides whether the tutorial world applies, plays the start screen's logo off the scene and
 * times the arrival of the menu and the score card. The functions keep no state of their own: they
 * read Globals and act through messages and node actions. The next interstitial is requested where
 * the logo's action ends, so the request waits until the animation is over.
 */
#include "Game/GameSceneOpening.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/SceneRecipes.h"
#include "Platform/AnalyticsManager.h"
#include "Platform/PlatformMessages.h"

#include <cstdint>

namespace kz2 {

bool inStartTutorial()
{
    constexpr std::int32_t FirstLevel = 1;
    const AnalyticsManager* analytics = AnalyticsManager::getInstance();
    // Without analytics the count is 0, which treats the player as new. If NumStartTutorials were
    // 3, counts of 0, 1 and 2 would pass and 3 would not, as long as the level is still 1.
    const int played = analytics ? analytics->getNumberOfTotalPlayedSessions() : 0;
    return played < Globals::NumStartTutorials && Globals::PlayerLevel == FirstLevel;
}

void loadInterstitialIfEnabled()
{
    constexpr std::int32_t InterstitialAd = 1;
    if (Globals::AdsEnabled != 0) {
        MsgPlatformInt load(Msg_Load_Ad, InterstitialAd);
        sendMessage(load);
    }
}

void showLogo(Scene& scene)
{
    constexpr float HoldSeconds = 0.25f;
    constexpr float FadeSeconds = 0.15f;
    constexpr float RiseSeconds = 0.25f;
    constexpr eng::Vec2 Rise {0.0f, 300.0f}; // points
    const EntityId logo = makeFromRecipe(sceneRecipes().createLogo, "the logo");
    eng::Node* node = entityNode(logo);
    // Leaving here also skips the ad request, which hangs on the end of the action below.
    if (node == nullptr) {
        return;
    }
    node->setPosition({Entity::readFloat(Globals::_properties, Key::LogoX),
        Entity::readFloat(Globals::_properties, Key::LogoY)});
    scene.addEntityToScene(logo);
    // The fade and the rise start together after the hold, and a Spawn lasts as long as its
    // longest part. The logo is invisible after 0.25 + 0.15 = 0.4 seconds and is removed after
    // 0.25 + 0.25 = 0.5.
    node->runAction(eng::Sequence::create({eng::DelayTime::create(HoldSeconds),
        eng::Spawn::create({eng::FadeOut::create(FadeSeconds), eng::MoveBy::create(RiseSeconds, Rise)}),
        eng::CallFunc::create([logo] {
            MsgWithEntity remove(Msg_Remove_Entity_From_Scene, logo);
            sendMessage(remove);
            loadInterstitialIfEnabled();
        })}));
}

void sendDelayedReturnToMenu()
{
    constexpr float MenuSeconds = 1.0f;
    // A tenth of a second more than the menu's delay, so the card follows the menu.
    constexpr float ScorecardSeconds = 1.1f;
    sendDelayedMessage(MsgWithFloat(Msg_Return_To_Menu, MenuSeconds));
    sendDelayedMessage(MsgWithFloat(Msg_Show_Scorecard, ScorecardSeconds));
}

} // namespace kz2
