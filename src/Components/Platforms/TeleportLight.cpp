/*
 * Stages the hero's passage through a teleporter: play is suspended or restored through entity
 * properties, the pad flashes, and a column of light plays over the hero while the body turns
 * edge-on and fades, or the reverse. The light's run is the clock of the effect, since the
 * caller's callback fires when it ends. The body's turn is a separate tagged action, so handing
 * the hero back can cut it short and restore the full look.
 */
#include "Components/Platforms/TeleportLight.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ThemedFrames.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2::teleport {
namespace {

constexpr const char* ContactFrame = "teleporter/light-contact.png";
constexpr const char* LightPattern = "teleporter/teleporter-light-{}.png";
constexpr const char* ColumnFrame = "teleporter/teleporter-light-1.png";
constexpr const char* DepartureSound = "teleporter-in";
constexpr const char* ArrivalSound = "teleporter-out";
constexpr int LightFrames = 9;
constexpr float LightFrameSeconds = 0.04f;
constexpr float FlashSeconds = 0.26f;
constexpr float FlashFadeSeconds = 0.1f;
constexpr float TurnSeconds = 0.28f;
constexpr float EdgeOnDegrees = 90.0f; // a turn about the vertical axis that shows the body's edge
constexpr int TurnActionTag = 100040; // the body's turn, stopped when the hero is handed back

// The body turned about its vertical axis by `degrees`, as the flat screen shows it: squeezed
// sideways to the cosine of the angle.
void showTurned(eng::Node* body, float degrees)
{
    // 0 degrees gives full width, 60 gives half and 90 practically none; the sign makes no
    // difference, as the cosine is the same both ways.
    body->setScaleX(std::cos(degrees * std::numbers::pi_v<float> / 180.0f));
}

eng::Node* bodyOf(EntityId hero)
{
    return findFirstNodeWithName(heroNodes::BodyRoot, hero);
}

void turnBody(EntityId hero, Turn turn)
{
    eng::Node* body = bodyOf(hero);
    if (!body) {
        return;
    }
    const bool away = turn == Turn::Away;
    // A turn still running would fight the new one over the same width and opacity.
    body->stopActionByTag(TurnActionTag);
    // Lets the fade reach the sprites below the body node, not just the node itself.
    body->setCascadeOpacityEnabled(true);
    auto* spin = eng::ActionFloat::create(TurnSeconds, away ? 0.0f : -EdgeOnDegrees,
        away ? -EdgeOnDegrees : 0.0f, [body](float degrees) { showTurned(body, degrees); });
    // The cast gives both branches of the conditional a common type.
    eng::FiniteTimeAction* fade = away
        ? static_cast<eng::FiniteTimeAction*>(eng::FadeOut::create(TurnSeconds))
        : eng::FadeIn::create(TurnSeconds);
    // Width and opacity run as one action, so stopping the single tag ends both.
    eng::Action* both = eng::Spawn::create({spin, fade});
    both->setTag(TurnActionTag);
    body->runAction(both);
}

std::vector<eng::SpriteFrame*> lightFrames(Turn turn)
{
    std::vector<eng::SpriteFrame*> frames = themedFrameSeries(LightPattern, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (turn == Turn::Back) {
        // Arrival plays the same light backwards, from frame 9 to frame 1.
        std::reverse(frames.begin(), frames.end());
    }
    return frames;
}

// The light's own length, whether or not its frames are there.
eng::FiniteTimeAction* lightRun(Turn turn)
{
    const std::vector<eng::SpriteFrame*> frames = lightFrames(turn);
    if (frames.empty()) {
        // Nine frames of 0.04 s make 0.36 s, so the callback still comes after the usual time when
        // no frame is found.
        return eng::DelayTime::create(LightFrames * LightFrameSeconds);
    }
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, LightFrameSeconds));
}

} // namespace

void takeHeroOutOfPlay(EntityId hero)
{
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);
    Entity::setBoolProperty(hero, Key::PlayerCanMove, false);
    // Clears any jump or fall in progress; giveHeroBackPlay() sets the value to go on with.
    Entity::setFloatProperty(hero, Key::JumpOffset, 0.0f);
}

void giveHeroBackPlay(EntityId hero, float jump)
{
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, false);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
    Entity::setBoolProperty(hero, Key::PlayerCanMove, true);
    Entity::setFloatProperty(hero, Key::JumpOffset, jump);
    if (eng::Node* body = bodyOf(hero)) {
        // Stopped before the look is reset, or its next update would overwrite the width and
        // opacity set here. The turn lasts 0.28 s and the full light 0.36 s, so normally it has
        // already ended.
        body->stopActionByTag(TurnActionTag);
        showTurned(body, 0.0f);
        body->setOpacity(255);
    }
}

void flashPad(EntityId pad, eng::Vec2 at)
{
    eng::Sprite* picture = entitySprite(pad);
    // Each lookup depends on the one before, so a missing sprite, pad node or frame all end in the
    // one check below.
    eng::Node* padNode = picture ? picture->getChildByName(PadNode) : nullptr;
    eng::Sprite* flash = padNode ? resourceHelper::getSpriteForTheme(ContactFrame) : nullptr;
    if (!flash) {
        return;
    }
    flash->setAnchorPoint({0.5f, 0.5f});
    flash->setPosition(at);
    addNodeToLayerWithCameraMask(flash, padNode, 0);
    // Full strength for 0.26 s, then a fade of 0.1 s: together the 0.36 s of the full light.
    flash->runAction(eng::Sequence::create(
        {eng::DelayTime::create(FlashSeconds), eng::FadeOut::create(FlashFadeSeconds)}));
}

void playLight(EntityId hero, Turn turn, const std::function<void()>& done)
{
    const auto* look = Entity::getComponent<SpriteComponent>(hero);
    eng::Node* heroNode = look ? look->getNode() : nullptr;
    if (!heroNode) {
        // Without a node to show the light on, the callback runs at once, before this function
        // returns, so callers must be ready for that; no sound plays.
        done();
        return;
    }
    // A missing frame still leaves a column that times the light.
    eng::Sprite* column = resourceHelper::getSpriteForTheme(ColumnFrame);
    if (!column) {
        // An empty sprite can still run actions, and the sequence below needs a node to run on.
        column = eng::Sprite::create();
    }
    column->setAnchorPoint({0.5f, 0.5f});
    addNodeToLayerWithCameraMask(column, heroNode, 0);
    turnBody(hero, turn);
    // The light comes first and the callback second, so the callback runs once the last frame has
    // had its time. The lambda keeps its own copy of the callback, because this function has
    // returned long before.
    column->runAction(eng::Sequence::create({lightRun(turn), eng::CallFunc::create([column, done] {
                                                 // The column's removal ends this call's own action: what it
                                                 // needs is taken first.
                                                 const std::function<void()> finish = done;
                                                 column->removeFromParent();
                                                 finish();
                                             })}));
    playSoundNamed(turn == Turn::Away ? DepartureSound : ArrivalSound);
}

} // namespace kz2::teleport
