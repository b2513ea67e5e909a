/*
 * Builds the waving kid and seats it on a host platform. The kid first gets its art, its endless
 * wave, its visibility and its reaction to shots, and is then hung on the host's sprite at a point
 * worked out from that sprite's size, so the host needs its sprite beforehand.
 */
#include "Recipes/MonsterKidRecipes.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

#include <vector>

namespace kz2 {
namespace {

constexpr const char* FirstFrame = "loading/monster-kid/monster-kid-1.png";
constexpr const char* FramePattern = "loading/monster-kid/monster-kid-{}.png";
// Five frames of 0.0833 s make a wave of about 0.42 s, and with the rest a round takes about 2 s.
// Ending on frame 1 keeps the kid in its first pose through the rest.
constexpr int WaveFrames[] = {1, 2, 3, 4, 1};
constexpr float FrameSeconds = 0.0833f;
constexpr float RestSeconds = 1.6f;
constexpr float SeatHeight = 34.0f; // points from the host sprite's top to the kid's centre

void waveNowAndThen(eng::Sprite* kid)
{
    std::vector<eng::SpriteFrame*> frames;
    for (const int index : WaveFrames) {
        // A frame the theme lacks is left out, which shortens the wave. With none found, the kid
        // keeps its still picture.
        if (eng::SpriteFrame* frame
            = resourceHelper::getSpriteFrameForTheme(fmt::format(FramePattern, index).c_str())) {
            frames.push_back(frame);
        }
    }
    if (frames.empty()) {
        return;
    }
    kid->runAction(eng::RepeatForeverAction::create(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds)),
            eng::DelayTime::create(RestSeconds)})));
}

} // namespace

EntityId createMonsterKidCreature(EntityId host)
{
    Recipe kid(EntityType::MonsterKidCreature, EntityClass::PlatformCritter, EntityLayer::Monsters);
    kid.themedSprite(FirstFrame);
    if (eng::Sprite* sprite = kid.sprite()) {
        waveNowAndThen(sprite);
    }
    kid.visibilityFromShape(shapes::monsterKidVisibility);
    // Without health it never dies: a shot is only used up.
    monsterShotDamage(kid);
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* seat = hostSprite ? hostSprite->getNode() : nullptr;
    // The kid sits above the host's own anchor, and its height counts from the sprite's lower
    // edge: a host 50 points high seats it at 84. A host without a sprite gives (0, 0).
    const eng::Vec2 at = seat
        ? eng::Vec2 {seat->getAnchorPointInPoints().x, seat->getContentSize().height + SeatHeight}
        : eng::Vec2 {};
    placeOnHostSprite(host, kid.id(), at);
    return kid.id();
}

EntityId createMonsterKidCreatureOnStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    createMonsterKidCreature(platform);
    return platform;
}

} // namespace kz2
