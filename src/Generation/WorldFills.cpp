#include "Base/Report.h"
#include "Core/Component.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Files/UserDefaults.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"
#include "Utils/StringUtils.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* CompletedTutorialsKey = "KZ10-completed-tutorials";
constexpr const char* TutorialSeparator = "|";
constexpr float RunFillRise = 40.0f; // points above the screen that the first platform must reach
constexpr float TutorialThresholdHeight = 470.0f; // points
constexpr eng::Vec2 FillBasePlatform {320.0f, -20.0f}; // points: the platform under a filled scene
constexpr int MaxFillSteps = 2000; // a screen takes a few dozen; more means the world is not rising
constexpr std::int32_t TutorialOrigin = -3;

bool isPlatform(EntityId id)
{
    return Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform;
}

std::string sceneName(const eng::ValueMap& entry)
{
    auto name = entry.find("name");
    return name == entry.end() ? std::string() : name->second.asString();
}

} // namespace

void ClassicWorldGenerator::fillWorld(Scene& scene)
{
    setSceneGenerationState(Filling);
    const float stopHeight = visibleHeight + RunFillRise;
    bool filled = false;
    for (int step = 0; step < MaxFillSteps && !filled; ++step) {
        const EntityId made = generate(scene);
        scene.evaluateActiveEntities();
        filled = made.isSet() && isPlatform(made) && nodePosition(made).y >= stopHeight;
    }
    if (!filled) {
        eng::reportf("world generation: the first screen did not fill in {} steps; the tuned gaps may be 0",
            MaxFillSteps);
    }
    setSceneGenerationState(Random);
}

bool ClassicWorldGenerator::startFilledScene(const eng::ValueMap* entry)
{
    if (entry == nullptr) {
        return false;
    }
    currentScene = *entry;
    sceneObjectIndex = 0;
    ++sceneSerial;
    return true;
}

void ClassicWorldGenerator::addFillBasePlatform(Scene& scene)
{
    const EntityId base = EntityFactory::createObject("static");
    placeNode(base, FillBasePlatform);
    scene.addEntityToScene(base);
    scene.evaluateActiveEntities();
}

void ClassicWorldGenerator::fillWorldForStartTutorial(Scene& scene)
{
    const eng::ValueMap* entry = tutorial.getNextScene();
    if (entry == nullptr) {
        reportOnce("res/scenes.plist: no tutorial scene; the first run starts on a random world");
        fillWorld(scene);
        return;
    }
    setSceneGenerationState(Filling);
    auto& defaults = eng::UserDefaults::getInstance();
    const std::string stored = defaults.getStringForKey(CompletedTutorialsKey);
    const auto shown
        = stored.empty() ? std::vector<std::string> {} : splitStringToStringVector(stored, TutorialSeparator);
    std::size_t replaced = 0;
    while (
        replaced < shown.size() && std::find(shown.begin(), shown.end(), sceneName(*entry)) != shown.end()) {
        entry = tutorial.getNextScene();
        ++replaced;
    }
    const std::string name = sceneName(*entry);
    const bool restart = replaced == tutorial.getCount() || stored.empty();
    defaults.setStringForKey(CompletedTutorialsKey, restart ? name : stored + TutorialSeparator + name);
    defaults.flush();

    startFilledScene(entry);
    generationState = SceneEmission;
    addFillBasePlatform(scene);
    bool thresholdPlaced = false;
    for (int step = 0; step < MaxFillSteps && generationState == SceneEmission; ++step) {
        const EntityId made = generateScene(scene, false, true);
        if (!made.isSet()) {
            continue;
        }
        Entity::setIntegerProperty(made, Key::OriginSceneId, TutorialOrigin);
        if (!thresholdPlaced && nodePosition(made).y > TutorialThresholdHeight
            && Entity::getIntegerProperty(made, Key::Type) != EntityType::BrokenPlatform) {
            createComponent<SceneCameraThresholdComponent>(made)->triggerHeight = TutorialThresholdHeight;
            thresholdPlaced = true;
        }
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
    }
    scene.evaluateActiveEntities();
    setSceneGenerationState(Random);
}

} // namespace kz2
