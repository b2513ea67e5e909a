/*
 * Glides a platform sideways and moves its child partner the opposite way by the same amount. Each
 * frame reads both positions, computes one step and stores the speed back, so a turn carries over
 * to the next frame. The partner and rope length must be configured before awake, which uses them
 * to place the partner.
 */
#include "Components/Platforms/AttachedPlatforms.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Scene/Node.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float LeftMargin = 56.0f; // points of the 640-point design width
constexpr float RightMargin = 584.0f;
constexpr float TurnAt = 0.95f; // of the rope's length
constexpr float PartnerX = 60.0f; // points right of the hanging platform's origin

} // namespace

GlideStep glideUnderPartner(
    eng::Vec2 platform, eng::Vec2 partner, float speed, std::int32_t maxDistance, float fpsFactor)
{
    float x = platform.x;
    if (platform.x >= RightMargin || platform.x <= LeftMargin) {
        const float margin = platform.x >= RightMargin ? RightMargin : LeftMargin;
        // Mirrors the overshoot: at speed 2.5, x = 586 folds to 582 and the partner gains 4. The
        // step of -2.5 then gives 579.5 and another 2.5 for the partner, so both shifts total 6.5.
        x = margin - (platform.x - margin);
        speed = -speed;
        partner.x -= x - platform.x;
    } else if (TurnAt * std::hypot(partner.x, partner.y) >= static_cast<float>(maxDistance)) {
        // Tested only away from the margins, so the speed can't flip twice in one frame.
        speed = -speed;
    }
    const float step = speed * fpsFactor;
    return {{x + step, platform.y}, {partner.x - step, partner.y}, speed};
}

void AttachedPlatformsBehaviorComponent::configure(EntityId partner, float distance, float speed)
{
    _partner = partner;
    // Drops any fraction: 150.9 becomes 150.
    _maxDistance = static_cast<std::int32_t>(distance);
    _speed = speed;
}

void AttachedPlatformsBehaviorComponent::awake()
{
    if (eng::Node* partner = entityNode(_partner)) {
        partner->setPosition(PartnerX, TurnAt * static_cast<float>(_maxDistance));
    }
}

void AttachedPlatformsBehaviorComponent::performBehavior()
{
    eng::Node* own = entityNode(_owner);
    eng::Node* partner = entityNode(_partner);
    // If either node is missing, neither moves and the speed is kept.
    if (!own || !partner) {
        return;
    }
    const GlideStep step = glideUnderPartner(
        own->getPosition(), partner->getPosition(), _speed, _maxDistance, CoreTime::fpsFactor);
    _speed = step.speed;
    own->setPosition(step.platform);
    partner->setPosition(step.partner);
}

} // namespace kz2
