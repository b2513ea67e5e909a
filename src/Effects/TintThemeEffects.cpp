/*
 * Takes a one-colour world in and out. The colour layer is built on waking but joins the back
 * layer only on entering. Suit messages start its fades, and a finished fade moves the state on to
 * Active or Idle.
 */
#include "Effects/TintThemeEffects.h"

#include "Components/Player/SouthBeachShoot.h"
#include "Core/Globals.h"
#include "Scene/Director.h"

namespace kz2 {

void TintThemeSteps::awake()
{
    _backLayer = fetchLayer(SceneLayerIndex::Background, LayerQuery::AskScene);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _tintLayer = eng::LayerColor::create(_row.tint, visible.width, visible.height);
    _tintLayer->setAnchorPoint({0, 0});
    _tintLayer->setPosition({0, 0});
}

void TintThemeSteps::destruct()
{
    // Revoked first, so that a fade's callback still held elsewhere can't write the state during
    // or after the teardown.
    _callbacks.revoke();
    _overlay.release();
    _tintLayer = nullptr;
    _backLayer = nullptr;
}

void TintThemeSteps::handleMessage(Message& message)
{
    // Its own key again while it is coming in or in sends it away.
    followUsualSuitStep(
        message, _row.key, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); },
        OwnKeyAgain::Leaves);
}

void TintThemeSteps::enter(float seconds)
{
    if (_row.shooter == TintThemeRow::Shooter::BeachBall) {
        swapInShooter<SouthBeachShootComponent>(Globals::getPlayerEntityId());
    }
    // Set before the fade: without nodes the callback runs at once, and Entering written later
    // would overwrite Active.
    _state = ThemeState::Entering;
    if (_overlay.empty() && _backLayer) {
        _overlay.add(_tintLayer.get(), _backLayer.get(), 0, _row.opacity);
    }
    _overlay.fadeIn(seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
}

void TintThemeSteps::leave()
{
    _state = ThemeState::Leaving;
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] { _state = ThemeState::Idle; }));
    if (_row.shooter == TintThemeRow::Shooter::BeachBall) {
        handBackShooter<SouthBeachShootComponent>(Globals::getPlayerEntityId());
    }
}

} // namespace kz2
