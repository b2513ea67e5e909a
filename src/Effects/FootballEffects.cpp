#include "Effects/FootballEffects.h"

#include "Components/Player/ParabolaShoot.h"
#include "Core/Globals.h"
#include "Factory/AttachmentRecipes.h"
#include "Scene/Director.h"

namespace kz2 {

void FootballEffects::awake()
{
    _background = ScrollableTextureSprite::create(PitchTexture);
    if (!_background) {
        return;
    }
    _background->setAnchorPoint({0.0f, 0.0f});
    _background->setSpriteSize(eng::Director::getInstance()->getVisibleSize());
    _background->setOpacity(0);
}

void FootballEffects::destruct()
{
    _callbacks.revoke();
    _overlay.release();
    _background = nullptr;
}

void FootballEffects::handleMessage(Message& message)
{
    // Its own key again while it is coming in or in sends it away.
    followUsualSuitStep(
        message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); },
        OwnKeyAgain::Leaves);
}

void FootballEffects::enter(float seconds)
{
    const EntityId hero = Globals::getPlayerEntityId();
    // The arcing throw needs a projectile that flies under gravity: the standard one does not.
    if (auto* shooter = createComponent<ParabolaShootComponent>(hero)) {
        shooter->setProjectileFactoryFunction(createFootballProjectile);
        shooter->awake();
        swapInShooter(hero, shooter);
    }
    if (_background && _overlay.empty()) {
        if (eng::RefPtr<eng::Node> back = fetchLayer(SceneLayerIndex::Background)) {
            _overlay.add(_background.get(), back.get(), 0);
        }
    }
    // Without a pitch to fade in, the fade ends at once and the theme is in.
    _state = ThemeState::Entering;
    _overlay.fadeIn(seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
}

void FootballEffects::leave()
{
    _state = ThemeState::Leaving;
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] { _state = ThemeState::Idle; }));
    handBackShooter<ParabolaShootComponent>(Globals::getPlayerEntityId());
}

void FootballEffects::moveWithOffset(float offset)
{
    if (_background && _state != ThemeState::Idle) {
        _background->scrollBy(-offset);
    }
}

} // namespace kz2
