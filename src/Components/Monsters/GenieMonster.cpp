/*
 * Moves a genie up its scene from landmark to landmark, hiding each jump in a puff of cloud.
 * evaluate() compares heights with the hero: a visible genie that he comes close to looks for its
 * next landmark and vanishes, and a hidden one returns when he nears the new spot. runPuff() times
 * both changes and calls back at the middle and the end of the cloud, where visibility,
 * collisions, state and position are switched. The spawner creates such a genie once and hands it
 * the origin scene id that the landmark search depends on.
 */
#include "Components/Monsters/GenieMonster.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Monsters/GenieShared.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/EntityBroadcast.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/DesertRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* IdleClip = "idle";
// Numbers below ten are padded here, so frame 1 is "puff-01.png". The vanishing half starts at 15
// and needs no padding.
constexpr const char* AppearFormat = "monster-puff/puff-{:02d}.png";
constexpr const char* VanishFormat = "monster-puff/puff-{}.png";
constexpr const char* EmptyFrame = "invisible.png";
constexpr int AppearFirst = 1;
constexpr int AppearLast = 14;
constexpr int VanishFirst = 15;
constexpr int VanishLast = 29;

// Builds one half of the cloud. Frames that cannot be found are left out, which shortens that
// half. With all frames present the first lasts 14 * 0.01667, about 0.23 seconds, and the second,
// with its empty frame, 16 * 0.01667, about 0.27.
eng::Animation* puffHalf(const char* format, int first, int last, bool endEmpty)
{
    std::vector<eng::SpriteFrame*> frames;
    for (int n = first; n <= last; ++n) {
        if (eng::SpriteFrame* frame
            = resourceHelper::getSpriteFrameForTheme(fmt::format(fmt::runtime(format), n).c_str())) {
            frames.push_back(frame);
        }
    }
    // Ending on the empty frame leaves nothing of the cloud on its sprite once the animation is
    // over.
    if (eng::SpriteFrame* empty = endEmpty ? resourceHelper::getSpriteFrameForTheme(EmptyFrame) : nullptr) {
        frames.push_back(empty);
    }
    return eng::Animation::createWithSpriteFrames(frames, GenieMonsterComponent::PuffFrameSeconds);
}

// Gives the position in the parent's space, or the origin when there is no node, so heights
// compared through it have to belong to nodes in the same space.
eng::Vec2 nodePosition(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform && transform->getNode() ? transform->getNode()->getPosition() : eng::Vec2 {};
}

} // namespace

void GenieMonsterComponent::awake()
{
    // Both halves must exist before spawnIntoView() below, because runPuff() reads their durations
    // without a null check.
    appearAnimation = puffHalf(AppearFormat, AppearFirst, AppearLast, false);
    vanishAnimation = puffHalf(VanishFormat, VanishFirst, VanishLast, true);
    timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    genieNode = findFirstNodeWithName(GenieNodeName, _owner);
    puffNode = findFirstNodeWithName(PuffNodeName, _owner);
    setGenieShown(false);
    setBodyCollisions(false);
    if (genieNode && timeline) {
        genieNode->runAction(timeline.get());
        // The idle loop is started once and runs on through every puff; hiding the genie only
        // changes its visibility.
        timeline->play(IdleClip, true);
    }
    spawnIntoView();
    loopSound.start(TailLoop, *this);
}

void GenieMonsterComponent::setBodyCollisions(bool enabled) const
{
    if (auto* physics = Entity::getComponent<PhysicsComponent>(_owner)) {
        physics->setCollisionsEnabled(enabled);
    }
}

void GenieMonsterComponent::setGenieShown(bool shown) const
{
    if (genieNode) {
        genieNode->setVisible(shown);
    }
}

// The genie is switched at the middle of the cloud. The switches keep the cloud's time on the
// entity's node, and the cloud plays on its own sprite: without that sprite (the content's slip,
// reported when it was built) the genie still keeps its course.
void GenieMonsterComponent::runPuff(std::function<void()> midway, std::function<void()> end)
{
    eng::Node* root = getEntityRootNode(_owner);
    // Without a root node neither callback runs, and the genie stays in the state its caller has
    // just set.
    if (!root) {
        return;
    }
    // With all frames present `midway` runs after about 0.23 seconds and `end` after about 0.5.
    root->runAction(eng::Sequence::create(
        {eng::DelayTime::create(appearAnimation->getDuration()), eng::CallFunc::create(std::move(midway)),
            eng::DelayTime::create(vanishAnimation->getDuration()), eng::CallFunc::create(std::move(end))}));
    if (puffNode) {
        // Clones are played, so the two kept animations can serve every later puff and go on
        // giving the durations used above.
        puffNode->runAction(eng::Sequence::create({eng::Animate::create(appearAnimation->clone()),
            eng::Animate::create(vanishAnimation->clone())}));
    }
}

void GenieMonsterComponent::spawnIntoView()
{
    state = GenieMonsterState::Appearing;
    setGenieShown(false);
    setBodyCollisions(false);
    const ComponentId id = getComponentId();
    runPuff(
        [id] {
            if (auto* live = ComponentAllocator<GenieMonsterComponent>::get(id)) {
                live->setGenieShown(true);
            }
        },
        [id] {
            if (auto* live = ComponentAllocator<GenieMonsterComponent>::get(id)) {
                // The body starts to collide only now, half a cloud after it was shown, so the
                // hero meets no body that the puff still covers.
                live->setBodyCollisions(true);
                live->state = GenieMonsterState::Visible;
            }
        });
    if (isActive()) {
        playSoundFile(InSound);
    }
}

void GenieMonsterComponent::spawnOutOfView()
{
    state = GenieMonsterState::Vanishing;
    setGenieShown(true);
    // Collisions go off at the start of the cloud although the genie can be seen until its middle.
    setBodyCollisions(false);
    const ComponentId id = getComponentId();
    runPuff(
        [id] {
            if (auto* live = ComponentAllocator<GenieMonsterComponent>::get(id)) {
                live->setGenieShown(false);
            }
        },
        [id] {
            auto* live = ComponentAllocator<GenieMonsterComponent>::get(id);
            if (!live) {
                return;
            }
            live->setBodyCollisions(false);
            live->state = GenieMonsterState::Hidden;
            if (eng::Node* node = entityNode(live->getEntityId())) {
                // The jump waits until the genie is hidden. targetPosition was filled in by
                // findNext(), which therefore has to succeed before this method is called.
                node->setPosition(live->targetPosition);
            }
        });
    if (isActive()) {
        playSoundFile(OutSound);
    }
}

// Acts only in the Visible and Hidden states, so a puff under way is not interrupted.
void GenieMonsterComponent::evaluate()
{
    const float above = nodePosition(_owner).y - heroPosition().y;
    if (state == GenieMonsterState::Visible) {
        // With the genie at 1000 and the hero at 910 the gap is 90 and it looks for a landmark; a
        // hero above it gives a negative gap and counts too. If no landmark is found it stays
        // visible where it is.
        if (above < VanishBelow && findNext()) {
            spawnOutOfView();
        }
    } else if (state == GenieMonsterState::Hidden && above < AppearBelow) {
        spawnIntoView();
    }
}

// Picks the nearest landmark strictly above the genie within its origin scene, leaving out its
// latest target. The target fields change only when one is found, so a false result keeps the old
// ones.
bool GenieMonsterComponent::findNext()
{
    const Scene* scene = Globals::getActiveScene();
    if (!scene) {
        return false;
    }
    const std::int32_t origin = Entity::getIntegerProperty(_owner, Key::OriginSceneId);
    const float own = nodePosition(_owner).y;
    float limit = SearchScreens * eng::Director::getInstance()->getVisibleSize().height;
    bool found = false;
    for (const EntityId candidate : scene->getActiveEntities()) {
        if (!Entity::getBoolProperty(candidate, Key::IsGenieLandmark)
            || Entity::getIntegerProperty(candidate, Key::OriginSceneId) != origin
            || candidate == targetLandmark) {
            continue;
        }
        const eng::Vec2 at = nodePosition(candidate);
        const float diff = at.y - own;
        // The limit shrinks with each find. At a visible height of 960 it starts at 1440; a
        // landmark 900 above lowers it to 900, and one 400 above then wins. Of two at equal height
        // the first is kept.
        if (diff > 0.0f && diff < limit) {
            targetLandmark = candidate;
            targetPosition = at;
            limit = diff;
            found = true;
        }
    }
    return found;
}

void GenieMonsterComponent::destruct()
{
    // Puff callbacks hold the component's id, not a pointer to it, so one that fires later has to
    // look the genie up first.
    timeline = nullptr;
    appearAnimation = nullptr;
    vanishAnimation = nullptr;
    genieNode = nullptr;
    puffNode = nullptr;
    loopSound.stop();
}

void GenieMonsterComponent::handleMessage(Message& message)
{
    followLoopMessages(message, *this, loopSound);
}

void GenieMonsterComponent::startAudioEffect()
{
    loopSound.start(TailLoop, *this);
}

void GenieMonsterComponent::stopAudioEffect()
{
    loopSound.stop();
}

void GenieSpawnerComponent::spawnGenie()
{
    if (genieSpawned || isEditorScene()) {
        return;
    }
    const Transform* own = Entity::getTransform(_owner);
    const eng::Node* node = own ? own->getNode() : nullptr;
    // A mark at 900 triggers for a hero at 601, who is 299 below, but not at 600. A hero already
    // above the mark triggers it as well.
    if (!node || node->getPosition().y - heroPosition().y >= TriggerBelow) {
        return;
    }
    const EntityId genie = createGenieMonster();
    // findNext() accepts only landmarks with this same id; without it the genie would not find
    // those of its own scene.
    Entity::setIntegerProperty(
        genie, Key::OriginSceneId, Entity::getIntegerProperty(_owner, Key::OriginSceneId));
    if (eng::Node* genieNode = entityNode(genie)) {
        genieNode->setPosition(node->getPosition() + GenieOffset);
    }
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, genie);
    genieSpawned = true;
}

} // namespace kz2
