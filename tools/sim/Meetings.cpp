/*
 * Records when each object kind and prebuilt scene first shows up in play. created() queues a made
 * entity if its kind or scene is still new, and look() goes through that queue each run frame,
 * moving what has become visible into the two maps. The scene name given to created() can come
 * from sceneBeingLaidOut().
 */
#include "Meetings.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Game/GameScene.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"

#include <algorithm>

namespace kz2::sim {
namespace {

// Shown as a player would see it: in the running scene, with no hidden node on its way there.
bool shown(const eng::Node* node)
{
    const eng::Node* root = eng::Director::getInstance()->getRunningScene();
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        if (node == root) {
            return true;
        }
    }
    return false;
}

} // namespace

void Meetings::created(EntityId made, const std::string& name, const std::string& scene)
{
    if (!known(name, scene)) {
        _unmet.push_back({made, name, scene});
    }
}

bool Meetings::known(const std::string& name, const std::string& scene) const
{
    // A known kind still counts as new when it carries a scene not yet met, since it may be the
    // first sight of that scene.
    return _objects.contains(name) && (scene.empty() || _scenes.contains(scene));
}

void Meetings::look(bool inRun, const eng::Rect& visible)
{
    if (!inRun) {
        return;
    }
    // The number taken is that of the frames before this one, so a thing seen in the very first
    // run frame gets 0.
    const std::int64_t played = _runFrames++;
    std::erase_if(_unmet, [&](const Unmet& unmet) {
        // Entities that died unseen leave the queue without a record, and so do those whose kind
        // and scene another entity has shown meanwhile.
        if (!Entity::isValid(unmet.made) || known(unmet.name, unmet.scene)) {
            return true;
        }
        const Transform* transform = Entity::getTransform(unmet.made);
        const eng::Node* node = transform ? transform->getNode() : nullptr;
        if (node == nullptr || !shown(node) || !visible.contains(node->convertToWorldSpace({}))) {
            return false;
        }
        // emplace() leaves an existing entry alone, so a kind queued again for its scene's sake
        // keeps its first number.
        _objects.emplace(unmet.name, played);
        if (!unmet.scene.empty()) {
            _scenes.emplace(unmet.scene, played);
        }
        return true;
    });
}

// The name of the prebuilt scene that the run's world generator is laying out, or empty.
std::string sceneBeingLaidOut()
{
    auto* scene = dynamic_cast<GameScene*>(Globals::getActiveScene());
    if (scene == nullptr || scene->getSceneMode() != GameSceneMode::Gameplay) {
        return {};
    }
    const ClassicWorldGenerator& generator = scene->worldGenerator();
    const eng::ValueMap& laidOut = generator.getCurrentScene();
    const auto name = laidOut.find("name");
    // The generator's current scene gives a name only during the emission state; in other states
    // the result is empty.
    return generator.getGenerationState() == ClassicWorldGenerator::SceneEmission && name != laidOut.end()
        ? name->second.asString()
        : std::string {};
}

} // namespace kz2::sim
