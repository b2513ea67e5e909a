/*
 * Moves the row's one node each update and bounces it between the margins, then flips the members'
 * sprites to match the new direction.
 */
#include "Components/Monsters/FootballLineup.h"

#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

namespace kz2 {
namespace {

constexpr float HalfScreen = 320.0f; // half-scale points: the design width
constexpr float HalfScale = 0.5f; // half-scale points per point
constexpr float FullScale = 2.0f; // points per half-scale point

} // namespace

void FootballLineupBehaviorComponent::addTackleMonster(EntityId member)
{
    tackleMonsters.push_back(member);
}

void FootballLineupBehaviorComponent::performBehavior()
{
    eng::Node* line = entityNode(_owner);
    if (!line) {
        return;
    }
    // The walk is computed in half-scale points: x 200 becomes 100, a full frame at speed 2 makes
    // it 102, and 204 is stored. The turning points are 72 and 248.
    const eng::Vec2 position = line->getPosition();
    const WalkStep step = reflectWalk(
        position.x * HalfScale + speed * CoreTime::fpsFactor, speed, margin, HalfScreen - margin, false);
    speed = step.speed;
    // Member ids stay listed, so one without a sprite is skipped.
    for (const EntityId member : tackleMonsters) {
        const auto* sprite = Entity::getComponent<SpriteComponent>(member);
        if (eng::Sprite* art = sprite ? sprite->getSprite() : nullptr) {
            // The art faces right.
            art->setFlippedX(speed < 0);
        }
    }
    line->setPosition(step.x * FullScale, position.y);
}

} // namespace kz2
