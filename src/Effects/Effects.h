#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Core/MessageHandler.h"
#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

// A world's behaviour beyond its sprite sheets: weather, music, overlays, re-skins of entering
// entities and substitutes for objects the generator would otherwise build. The base does nothing.
class Effects : public MessageHandler, public RTTIObject {
public:
    static constexpr std::uint32_t TypeId = constexpr_sdbm("Effects");

    Effects() = default;
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;
    ~Effects() override = default;

    std::uint32_t getTypeId() const override { return TypeId; }
    RTTIObject* QueryInterface(std::uint32_t typeId) override { return typeId == TypeId ? this : nullptr; }

    // Once, right after the object is made and before its first message.
    virtual void awake() { }
    // Once, before the object goes: releases what awake and the theme's steps retained.
    virtual void destruct() { }
    // The camera's climb of the frame in points: positive when the world moved down.
    virtual void moveWithOffset(float /*offset*/) { }
    // Each entity entering the scene while this theme is the active one, before its node is shown.
    virtual void onEntityCreated(EntityId /*entity*/) { }
    // A substitute for the object of that name hash, or the invalid id to let the registry build it.
    virtual EntityId createObject(std::uint64_t /*nameHash*/) { return EntityId::invalid(); }
    // The bonus of that type built on the host, or the invalid id for the default bonus.
    virtual EntityId applyBonusObject(std::uint64_t /*bonusType*/, EntityId /*host*/)
    {
        return EntityId::invalid();
    }
};

static_assert(Effects::TypeId == 0x139e9402u);

// A theme class gets its type id and its QueryInterface from one line, like a component:
//     class RainyEffects : public EffectsType<RainyEffects, "RainyEffects"> { ... };
template<class Self, TypeName Name> class EffectsType : public Effects {
public:
    static constexpr std::uint32_t TypeId = constexpr_sdbm(Name.text);

    std::uint32_t getTypeId() const override { return TypeId; }
    RTTIObject* QueryInterface(std::uint32_t typeId) override
    {
        return typeId == TypeId ? this : Effects::QueryInterface(typeId);
    }
};

} // namespace kz2
