#pragma once

#include "Core/MessageHandler.h"
#include "Core/VectorMap.h"
#include "Effects/Effects.h"

#include <memory>
#include <string>

namespace kz2 {

// The theme objects of one game scene: each is made the first time a suit message carries its key,
// lives until the scene goes, and hears every message and scroll whether it is active or not.
class EffectsSystem : public MessageHandler {
public:
    EffectsSystem() = default;
    EffectsSystem(const EffectsSystem&) = delete;
    EffectsSystem& operator=(const EffectsSystem&) = delete;
    ~EffectsSystem() override;

    // A suit message first switches the active theme; then every held theme hears the message.
    void handleMessage(Message& message) override;
    // The camera's climb of the frame, positive when the world moved down.
    void moveWithOffset(float offset);
    // Null before the first suit message and after one whose key names no theme.
    Effects* getActiveEffect() const { return _activeEffect; }
    std::size_t themeCount() const { return _effectsMap.size(); }

private:
    void switchTheme(const std::string& key);

    vector_map<std::string, std::unique_ptr<Effects>> _effectsMap;
    Effects* _activeEffect = nullptr;
};

} // namespace kz2
