#pragma once

#include "Components/MiniCopters/MiniCopterTypes.h"
#include "Core/EntityId.h"
#include "Core/GenerationMessages.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"
#include "Generation/DifficultyGenerator.h"
#include "Generation/PlacementMath.h"
#include "Generation/SceneEntityGenerator.h"
#include "Generation/SceneLibrary.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

class EntityFactoryInterface;
class Scene;

// Makes the endless world above the hero, one entity a call: random platforms and pick-ups between
// prebuilt scenes, which it emits object by object. Generation works in half-scale units (half a
// point) and doubles on output. The game scene owns one, calls `prepare` when it loads, `generate`
// while it needs platforms and `moveWithOffset` after each scroll, and hands it every message.
class ClassicWorldGenerator : public MessageHandler {
public:
    enum GenerationState : std::int32_t { Random = 0, SceneDesired = 1, SceneEmission = 2, Filling = 3 };

    static constexpr float HardScenesHeight = 12500.0f; // half-scale
    static constexpr float DesignWidth = 640.0f; // points

    ClassicWorldGenerator();
    ClassicWorldGenerator(const ClassicWorldGenerator&) = delete;
    ClassicWorldGenerator& operator=(const ClassicWorldGenerator&) = delete;
    ~ClassicWorldGenerator() override = default;

    void handleMessage(Message& message) override;

    // Per-game set-up: heights, decks, generators, difficulty and tuned numbers.
    void prepare();
    // One generation step; the entity made is added to the scene. Invalid when nothing was made.
    EntityId generate(Scene& scene);
    // The next object of the current prebuilt scene, positioned but not added.
    EntityId generateScene(Scene& scene, bool allowSceneBonus, bool plainPlacement);
    // A random pick-up or platform, positioned but not added.
    EntityId generateRandom(Scene& scene);
    // The classic mode's random platform with its own booster spacing, positioned but not added;
    // `generate` uses it while the classic mode is on.
    EntityId generateClassicModRandom(Scene& scene);
    // An older form of the classic mode's routine: fixed gaps, and no trampolines.
    EntityId generateRandomClassic(Scene& scene);
    // The extra rise over a top platform that carries a pick-up of `bonusType` (0 for none).
    int getAdditionalDistanceForPlatformWithBonus(std::int32_t bonusType, int gap);
    // The camera's vertical offset of the frame, negative while the world scrolls down.
    void moveWithOffset(float offset);

    void setEntityFactoryInterface(EntityFactoryInterface* creator) { factoryInterface = creator; }
    // The creator first, then the registry.
    EntityId createObject(std::string_view name);
    EntityId createObject(std::uint64_t nameHash);
    // The creator first, then the default pick-up recipe of the bonus type.
    EntityId applyBonusObject(std::uint64_t bonusType, EntityId host);

    // The newest enabled platform without a parent, or invalid.
    static EntityId getTopPlatform(const Scene& scene);
    void setSceneGenerationState(std::int32_t state);
    std::int32_t getGenerationState() const { return generationState; }
    bool isSceneGenerationDesired() const { return generationState == SceneDesired; }
    // The world starts this high: generation, scroll and the screen offsets.
    void setStartScreenOffset(float offset);
    // `prepare` always turns the classic mode off.
    void setClassicMode(bool on) { classicMode = on; }
    bool isClassicMode() const { return classicMode; }
    void setClassicBoosters(bool propellerHats, bool trampolines)
    {
        propellerHatsAllowed = propellerHats;
        trampolinesAllowed = trampolines;
    }
    // Back to random generation, without a message.
    void reset() { generationState = Random; }
    bool isSceneGenerationAllowed() const;
    bool isObjectsSafeArea() const;
    // The first tracked chasing object that still wants escape platforms and whose path ends more
    // than a stretch below the top platform; invalid when none does or there is no top.
    EntityId processChasingObjects(EntityId top) const;
    bool isPlatformsSafeArea() const;
    void generateSafeAreaForDistance(std::int32_t type, float distance, float height, float release);
    void processThemedControlValues();

    // The first screen of a run, built in one call; each fill ends in random generation.
    void fillWorld(Scene& scene);
    // The next tutorial scene that the player has not yet seen, laid out as designed.
    void fillWorldForStartTutorial(Scene& scene);
    // Menu and game-over worlds laid out from one prebuilt scene, up to the first platform above the
    // screen, each object given its start-up animation.
    void fillWorldForDesignedStartup(Scene& scene, float delay, int mode);
    void fillWorldForGameOver(Scene& scene, float delay);
    void fillWorldForGameOverWithLeaderboard(Scene& scene, float delay);
    void fillWorldForThemeChangeGameOver(Scene& scene, bool unused, const std::string& categoryName);
    void fillWorldForThemeChangeDesignedStartup(Scene& scene, bool unused, const std::string& categoryName);
    // The game-over world for a loading screen: objects keep their heights and fade in at random.
    void fillWorldForLoading(Scene& scene);
    // A random menu world around the logo, its objects fading in clear of the menu's buttons.
    void fillWorldForStartup(Scene& scene);
    // A random menu world sliding in after a theme change.
    void fillWorldForThemeChangeStartup(Scene& scene, bool unused);
    // Twenty-five static platforms, one every 50 points.
    void fillWorld2(Scene& scene);
    // One step of the game-over world's falling decor: every 0.15 s a platform or a classic monster
    // drops from above the screen, tumbling.
    void fillWorldForGameOverDynamic(Scene& scene);

    float getGeneratedHeight() const { return generatedHeight; }
    float getScrolledHeight() const { return scrolledHeight; }
    const std::vector<SafeArea>& getSafeAreas() const { return safeAreas; }
    const std::vector<GenerateObstacle>& getObstacles() const { return obstacles; }
    const GapTuning& getGapTuning() const { return tuning; }
    std::int32_t getSceneSerial() const { return sceneSerial; }
    // The prebuilt scene dealt last, which is being laid out while the state is `SceneEmission`.
    const eng::ValueMap& getCurrentScene() const { return currentScene; }

private:
    enum class ClassicRoutine { Mode, Plain };

    void stateStep(Scene& scene);
    EntityId generateClassicPlatform(Scene& scene, ClassicRoutine routine);
    bool applyClassicBonus(EntityId platform, ClassicRoutine routine, bool objectsSafe);
    void tryStartScene(Scene& scene);
    const eng::ValueMap* chooseScene();
    void endScene(EntityId top);
    bool startFilledScene(const eng::ValueMap* entry);
    void addFillBasePlatform(Scene& scene);
    const eng::ValueMap* nextEndScene(bool scores);
    // How a designed fill brings its objects in: by the menu's mode, as after a run, or as after a
    // theme change.
    struct StartupHandling {
        enum Kind { Designed, GameOver, ThemeChange, Loading } kind;
        float delay; // seconds
        int mode;
    };
    void applyStartupHandling(EntityId object, const StartupHandling& handling, float scaledY) const;
    // Generates until a platform stands above the screen, preparing each object as it comes.
    void fillWithGenerated(Scene& scene, const std::function<void(EntityId)>& prepareObject);
    void fillDesigned(Scene& scene, const eng::ValueMap* entry, std::int32_t origin, bool leaderboard,
        const StartupHandling& handling);
    EntityId sceneBonus(Scene& scene, EntityId top, const eng::ValueMap& object, int monsters, int shield);
    void placeSceneObject(EntityId object, EntityId top, const eng::ValueMap& entry, bool plainPlacement);
    void processExtraValue(EntityId object, const std::string& key, const eng::Value& value, eng::Vec2 p);
    // Sets the x (and raises y while blocked); `below` is the platform whose column stays clear.
    void modifyPlatformAmongObstacles(GenerateDesc& desc, float width, EntityId below);
    // Makes a fresh platform the chaser's next escape: it carries the item's stand and, unless the
    // obstacles placed it, stands across the screen from the path's end.
    void layEscapePlatform(EntityId chaser, EntityId platform, GenerateDesc& desc);
    void renewThemeDecks(std::uint64_t theme);
    void renewEndDecks(std::uint64_t theme);
    void addObstacles(const MsgSceneObstacles& message);
    void queueObstacles(Message& message);

    float generatedHeight = 0.0f; // half-scale
    float scrolledHeight = 0.0f; // points
    float sceneScale = 1.0f;
    float sceneLimitHeight = 0.0f; // points
    float visibleHeight = 0.0f; // points
    bool scenesHeld = false;
    bool sceneLimitActive = false;
    std::int32_t generationState = Random;
    eng::Vec2 lastScenePosition;
    EntityFactoryInterface* factoryInterface = nullptr;
    std::int32_t sceneObjectIndex = 0;
    std::int32_t sceneSerial = 0;
    eng::ValueMap currentScene;
    eng::Vec2 sceneOrigin; // points: x offset and base height of the scene being emitted

    SceneSelector baseEasy;
    SceneSelector baseHard;
    SceneSelector themeEasy;
    SceneSelector themeDesigned;
    SceneSelector themeHard;
    SceneSelector baseGameOver;
    SceneSelector themeGameOver;
    SceneSelector baseScores;
    SceneSelector themeScores;
    SceneSelector tutorial;
    SceneIndexes demoEasyScenes;
    SceneIndexes demoHardScenes;

    GeneratorsFactory generators;
    DifficultyGenerator difficulty;
    std::vector<GenerateObstacle> obstacles;
    std::vector<EntityId> chasingObjects;
    std::vector<SafeArea> safeAreas;
    GapTuning tuning;

    bool classicMode = false;
    float propellerCountdown = 0.0f; // half-scale; the classic mode's booster spacing
    float jetpackCountdown = 0.0f; // half-scale
    float trampolineCountdown = 0.0f; // half-scale
    bool propellerHatsAllowed = true;
    bool trampolinesAllowed = true;
    std::int32_t jetpacksStarted = 0;
    float decorCountdown = 0.0f; // seconds until the next falling decor
};

// Whether the object stands where the character screen's carousel shows.
bool checkIfObjectIsInCharacterCarouselArea(EntityId object);
// Attaches a new copter of the kind to the formation root and adds it to the scene at once.
void sendTestCopter(Scene& scene, EntityId root, std::int32_t kind);
// Shifts the three working points of a formation slot together.
void modifyCopterPositionObject(MiniCopterObject& slot, eng::Vec2 offset);

// The classic mode's gap over the top platform, half-scale; `roll` is the draw from
// [0, (height + 150) / 150] and the jump height is in points.
int classicModeGap(float jumpHeight, int roll, bool objectsSafe, bool topIsBroken);
// The same for the older routine.
int classicGap(int roll, bool objectsSafe, bool topIsBroken);

} // namespace kz2
