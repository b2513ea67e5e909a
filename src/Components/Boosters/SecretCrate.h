#pragma once

#include "Core/Component.h"
#include "Core/Vocabulary/NameHashes.h"

#include <cstdint>
#include <functional>

namespace eng {
class Node;
}

namespace kz2 {

// Given the crate's host platform, makes the reward the crate holds and answers its id.
using RewardRecipe = std::function<EntityId(EntityId host)>;

// A crate standing on a platform: stomped, shot or fallen into, it puffs open and shows the reward
// that its recipe's function makes. A crate whose platform leaves first opens no more.
class SecretCrateBehaviorComponent
    : public ComponentType<SecretCrateBehaviorComponent, "SecretCrateBehaviorComponent", Component,
          FixedTypeId::SecretCrate> {
public:
    void prepare(EntityId host, RewardRecipe reward);
    bool isUnlocked() const { return !locked; }
    void unlockBox();
    void awake() override;
    void handleMessage(Message& message) override;

private:
    void reveal();

    bool locked = true;
    EntityId hostPlatform;
    RewardRecipe rewardRecipe;
    eng::Node* crateNode = nullptr; // the sprite component's node, which holds it
};

// Whether the landing rules may still bounce off the crate: false for a crate that is open or gone.
bool isSecretCrateLocked(EntityId crate);

} // namespace kz2
