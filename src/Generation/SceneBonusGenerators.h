#pragma once

#include "Generation/SceneEntityGenerator.h"

namespace kz2 {

// The pick-up of a bonus type (an EntityType value) built by its recipe on the host, or invalid for
// a type without one.
EntityId createDefaultBonus(std::int32_t bonusType, EntityId host);

// Shield chance in percent at a height (points); 0 at or below the height where shields begin.
int shieldChanceLimit(float height);

// Springs, trampolines, jetpacks, propeller hats and shields by fixed world heights; the generator
// of the weighted pick, asked for shields before prebuilt scenes.
class SceneBonusGenerator : public SceneEntityGenerator {
public:
    SceneBonusGenerator();

    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;
    void reset() override;
    void handleMessage(Message& message) override;

    EntityId getValidTopObject(const Scene& scene) const;

    float propellerHatHeight = 0.0f; // points
    float jetpackHeight = 0.0f; // points
    float trampolineHeight = 0.0f; // points
    bool jetpacksEnabled = true;
    bool propellerHatsEnabled = true;
    bool trampolinesEnabled = true;
    bool shieldsEnabled = true;
    std::int32_t jetpacksStarted = 0;

private:
    EntityId trampoline(const Scene& scene, float height);
    EntityId jetpack(const Scene& scene, float height);
    EntityId propellerHat(const Scene& scene, float height);
    EntityId shield(const Scene& scene, float height);
};

// The pick-ups of random play: jetpacks and propeller hats once the world has climbed past a
// tuned, randomly drawn distance, and otherwise now and then a spring or a trampoline.
class SceneBonusClassicGenerator : public SceneEntityGenerator {
public:
    SceneBonusClassicGenerator();

    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;
    void reset() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;

    EntityId getValidTopObject(const Scene& scene) const;

    float propellerHatDistance = 0.0f; // points
    float jetpackDistance = 0.0f; // points
    bool propellerHatsEnabled = true;
    bool jetpacksEnabled = true;
    bool trampolinesEnabled = true;
    bool sceneDue = false;
    std::int32_t jetpacksStarted = 0;

private:
    struct Tuning {
        float minStartPropeller = 0.0f;
        float maxStartPropeller = 0.0f;
        float minPropeller = 0.0f;
        float maxPropeller = 0.0f;
        float maxStartJetpack = 0.0f;
        float minJetpack = 0.0f;
        float maxJetpack = 0.0f;
        float deltaJetpack = 0.0f;
        float deltaPropeller = 0.0f;
    };

    EntityId springOrTrampoline(EntityId host, float height, bool springsOnly);

    Tuning tuning;
};

} // namespace kz2
