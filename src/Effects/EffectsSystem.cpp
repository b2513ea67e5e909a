/*
 * Keeps one object per theme key and passes every message and scroll to all of them, with one
 * marked active. A suit message goes through switchTheme before the loop, so a theme made by it
 * hears that same message and can enter on it.
 */
#include "Effects/EffectsSystem.h"

#include "Factory/EntityFactory.h"
#include "Resources/ResourceLibrary.h"

namespace kz2 {

EffectsSystem::~EffectsSystem()
{
    for (auto& [key, effects] : _effectsMap) {
        effects->destruct();
    }
}

void EffectsSystem::handleMessage(Message& message)
{
    if (message.id == Msg_Transition_Suit) {
        if (const auto* suit = message.as<MsgTranstionSuit>()) {
            switchTheme(suit->suit.theme);
        }
    }
    // A theme may be added only by the switch above, never while the loop runs.
    for (auto& [key, effects] : _effectsMap) {
        effects->handleMessage(message);
    }
}

void EffectsSystem::moveWithOffset(float offset)
{
    for (auto& [key, effects] : _effectsMap) {
        effects->moveWithOffset(offset);
    }
}

void EffectsSystem::switchTheme(const std::string& key)
{
    _activeEffect = nullptr;
    auto held = _effectsMap.find(key);
    if (held != _effectsMap.end()) {
        _activeEffect = held->second.get();
        return;
    }
    std::unique_ptr<Effects> created = EntityFactory::createEffects(key);
    if (!created) {
        return;
    }
    // The plain pointer is taken before the move empties created. The theme wakes once the map
    // owns it, and becomes active only after that.
    Effects* effects = created.get();
    _effectsMap.insert(key, std::move(created));
    effects->awake();
    _activeEffect = effects;
}

} // namespace kz2
