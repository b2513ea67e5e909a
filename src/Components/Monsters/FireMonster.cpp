/*
 * Drives a single dive onto a burnable platform. The per-frame step waits until the monster is no
 * higher than the top of the visible area, then spends its one look on a search of the active
 * scene. The search ranks burnable platforms by distance and takes the first that passes the
 * vertical line test. The dive, the burning and the climb are then queued as one action sequence,
 * so no later frame step has to steer them.
 */
#include "Components/Monsters/FireMonster.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/FixedVector.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/FiremanRecipes.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

struct Candidate {
    float squaredDistance = 0.0f;
    EntityId platform;
};

float squaredDistance(eng::Vec2 a, eng::Vec2 b)
{
    const eng::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace

// A platform at x 160 with width 120 spans 100 to 220, so a monster at x 100 still counts as above
// it.
bool platformLiesBelow(eng::Vec2 monster, eng::Vec2 platform, float width, float depth)
{
    if (width <= 0.0f) {
        return false;
    }
    const float half = width * 0.5f;
    return platform.x - half <= monster.x && monster.x <= platform.x + half && monster.y - depth <= platform.y
        && platform.y <= monster.y;
}

bool FireMonsterBehaviorComponent::canIntersectWithPlatform(EntityId platform) const
{
    const eng::Node* own = entityNode(_owner);
    const eng::Node* node = entityNode(platform);
    const eng::Node* root = getEntityRootNode(platform);
    return own && node && root
        && platformLiesBelow(
            own->getPosition(), node->getPosition(), root->getContentSize().width, ScanDepth);
}

void FireMonsterBehaviorComponent::inspectPlayerProximity()
{
    const eng::Node* own = entityNode(_owner);
    if (!_scanPending || !own) {
        return;
    }
    const eng::Vec2 from = own->getPosition();
    // Above the screen the monster waits: it looks only once it can be seen.
    if (from.y > eng::Director::getInstance()->getVisibleSize().height) {
        return;
    }
    // The look is spent before the search, so finding nothing also ends the scan for good. The
    // earlier returns leave it pending, and the next step tries again.
    _scanPending = false;
    const EntityId platform = nearestBurnableBelow(from);
    if (platform.isSet()) {
        swoopTo(platform, from, entityNode(platform)->getPosition());
    }
}

EntityId FireMonsterBehaviorComponent::nearestBurnableBelow(eng::Vec2 from) const
{
    const Scene* scene = Globals::getActiveScene();
    if (!scene) {
        return EntityId::invalid();
    }
    // Nothing in the walk adds or removes entities, so the scene's own list is read as it stands.
    fixed_vector<Candidate, CandidatesInPlace> candidates;
    for (const EntityId id : scene->getActiveEntities()) {
        const eng::Node* node = entityNode(id);
        if (node && Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform
            && Entity::getBoolProperty(id, Key::IsBurnable)) {
            candidates.push_back({squaredDistance(node->getPosition(), from), id});
        }
    }
    // Squared distances sort in the same order as real ones, so no root is needed until the dive
    // length is worked out.
    std::sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.squaredDistance < b.squaredDistance; });
    for (const Candidate& candidate : candidates) {
        // Only entities with a node became candidates, so the node is used here without a test.
        // The strict comparison rules out a platform level with the monster, which the line test
        // alone would accept.
        if (entityNode(candidate.platform)->getPosition().y < from.y
            && canIntersectWithPlatform(candidate.platform)) {
            return candidate.platform;
        }
    }
    return EntityId::invalid();
}

// The drop is the whole way to the platform less a little, so the flames stop just above it; a
// platform nearer than that makes the monster rise first and come back down.
void FireMonsterBehaviorComponent::swoopTo(EntityId platform, eng::Vec2 from, eng::Vec2 to) const
{
    eng::Node* root = getEntityRootNode(_owner);
    if (!root) {
        return;
    }
    // A platform 300 points straight below gives a drop of 250. One only 30 points below gives
    // -20, so the first move goes up by 20.
    const float drop = std::sqrt(squaredDistance(from, to)) - StopShort;
    // The two moves cancel out, which brings the root back to its starting height. The platform
    // catches fire between them, at the end of the dive.
    root->runAction(eng::Sequence::create(
        {eng::EaseInOut::create(eng::MoveBy::create(DiveSeconds, {0.0f, -drop}), EaseRate),
            eng::CallFunc::create([platform] { convertToBurningPlatform(platform); }),
            eng::EaseInOut::create(eng::MoveBy::create(RiseSeconds, {0.0f, drop}), EaseRate)}));
}

} // namespace kz2
