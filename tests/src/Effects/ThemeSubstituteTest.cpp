#include "Core/Entity.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/Effects.h"
#include "Effects/EffectsSystem.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/EntityFactoryInterface.h"
#include "Resources/ResourceLibrary.h"
#include "Utils/Hash.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

// A world whose static platforms are its own: a bare entity of another type.
class SubstituteEffects : public Effects {
public:
    static constexpr std::int32_t SubstituteType = EntityType::WarpPlatform;
    EntityId createObject(std::uint64_t nameHash) override
    {
        if (nameHash != sdbm("static")) {
            return EntityId::invalid();
        }
        const EntityId made = Entity::create();
        Entity::setIntegerProperty(made, Key::Type, SubstituteType);
        return made;
    }
};

// What the game scene offers the generator: the active theme's answer, or nothing.
class ThemeFirst : public EntityFactoryInterface {
public:
    explicit ThemeFirst(EffectsSystem& themes)
        : _themes(themes)
    {
    }
    EntityId createObject(std::uint64_t nameHash) override
    {
        Effects* theme = _themes.getActiveEffect();
        return theme ? theme->createObject(nameHash) : EntityId::invalid();
    }
    EntityId applyBonusObject(std::uint64_t, EntityId) override { return EntityId::invalid(); }

private:
    EffectsSystem& _themes;
};

TEST_F(RecipeTest, TheActiveThemesSubstituteComesBeforeTheRegistry)
{
    EntityFactory::addEffectsToMap("substitute", createEffect<SubstituteEffects>);
    EffectsSystem themes;
    ThemeFirst creator(themes);
    ClassicWorldGenerator generator;
    generator.setEntityFactoryInterface(&creator);

    // No active theme yet: the registry builds the platform.
    EXPECT_EQ(
        Entity::getIntegerProperty(generator.createObject("static"), Key::Type), EntityType::StaticPlatform);

    MsgTranstionSuit suit;
    suit.suit = {"substitute", "substitute", "substitute"};
    themes.handleMessage(suit);
    EXPECT_EQ(Entity::getIntegerProperty(generator.createObject("static"), Key::Type),
        SubstituteEffects::SubstituteType);
    // A name the theme leaves alone still comes from the registry.
    EXPECT_EQ(
        Entity::getIntegerProperty(generator.createObject("moving"), Key::Type), EntityType::MovingPlatform);
}

} // namespace
} // namespace kz2
