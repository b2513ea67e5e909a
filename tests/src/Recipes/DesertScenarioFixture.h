/*
 * Runs the desert creatures frame by frame and records what they broadcast. SetUp installs an
 * answer to broadcasts that logs suit changes and enabled bonuses and passes entity messages on to
 * the scene bookkeeping, and it makes the hero last. A test places entities, moves the hero up or
 * down and drives time through frame(), directly or through the run helpers, so the frame counter
 * is the shared clock. TearDown destroys the entities before it puts back the globals, the user
 * setting and the scenes, and the destructor drops the sprite frames.
 */
#pragma once

#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/GenieSpell.h"
#include "Components/Monsters/MiniScorpion.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Files/Value.h"
#include "Managers/CharactersManager.h"
#include "Recipes/DesertRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/Hash.h"
#include "kz2/ShapeNames.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"
#include "DesertSceneFixtures.h"

#include <box2d/box2d.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kz2::deserttests {

using testing::SceneObjectsTest;

constexpr int Seconds = 60; // frames
// 25.25 × 60 = 1515 frames. It is a float, so the tests cast it to int before they add or take off
// a margin of two frames.
constexpr float SpellFrames = 25.25f * Seconds; // from the cast to the return
constexpr const char* Chosen = "desert"; // the selected character the spell hands back

// The desert's creatures from their own recipes in a real physics world over the built shapes, with
// stand-ins for their scenes and frames; the scene adds and removes what they ask for, and the hero
// is a bare entity whose state the spell writes.
class DesertScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        testing::addDesertScenes();
        test::loadBuiltShapes();
        world.makeCurrent();
        UserSettings& settings = UserSettings::getInstance();
        // Read before it is overwritten, so that TearDown can put the earlier selection back.
        previousCharacter = settings.getStringForKey(CharactersManager::SelectedCharacterKey);
        settings.setStringForKey(CharactersManager::SelectedCharacterKey, Chosen);
        // The payload's type picks the branch: as() gives null for another type, so a message is
        // tried against each in turn.
        broadcasts.answer = [this](Message& message) {
            if (const auto* suit = message.as<MsgChangePlayerSuit>()) {
                suits.push_back(suit->suitName);
                suitHashes.push_back(suit->creatureHash);
            }
            // The payload is a plain integer that other messages can carry too, so the id has to
            // match as well.
            if (const auto* mask = message.as<MsgWithInt>(); mask && message.id == Msg_Enable_Bonuses) {
                enabledMasks.push_back(mask->value);
            }
            // Messages without an entity stop here; the others go on to the scene bookkeeping at
            // the end.
            const auto* entity = message.as<MsgWithEntity>();
            if (!entity) {
                return;
            }
            if (message.id == Msg_Remove_Entity_From_Scene) {
                removedAt.try_emplace(entity->entity, frames);
            } else if (message.id == Msg_Rebase_Children) {
                rebasedAt.try_emplace(entity->entity, frames);
            }
            followSceneMembership(message);
        };
        // readyLampGenie puts its genie at y 560, so this height gives the 260 points between the
        // two.
        makeHero({320, 300});
    }
    void TearDown() override
    {
        // This comes first, while the world and the broadcast answer are still set up: a lamp, for
        // one, broadcasts as it is destroyed.
        scene.destroyAllEntities();
        // These statics outlive the test, and a spell still running at its end would leave them
        // set for the next one.
        Globals::JumpAudioOverride.clear();
        GenieLampMonsterSparkleComponent::spellCreatureId = -1;
        UserSettings::getInstance().setStringForKey(
            CharactersManager::SelectedCharacterKey, previousCharacter);
        setActivePhysicsWorld(nullptr);
        testing::removeDesertScenes();
        SceneObjectsTest::TearDown();
    }

    void makeHero(eng::Vec2 at)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        // On from the start, so a test can see the spell take it away and give it back.
        Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
        put(hero, at);
        Globals::setPlayerEntityId(hero);
    }
    void moveHero(float y) const { nodeOf(hero)->setPositionY(y); }
    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        // Counted before anything is stepped, so a broadcast during the first frame sees 1.
        ++frames;
        stepScene();
        stepActions(testing::ReferenceFrame);
        eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
    }
    void runFor(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    bool underSpell() const { return Entity::getBoolProperty(hero, Key::IsUnderSpell); }
    bool canShoot() const { return Entity::getBoolProperty(hero, Key::PlayerCanShoot); }
    static GenieLampMonsterComponent* lampGenie(EntityId id)
    {
        return Entity::getComponent<GenieLampMonsterComponent>(id);
    }
    // A lamp genie ready to cast, hovering 260 points above the hero.
    EntityId readyLampGenie()
    {
        const float heroAt = nodeOf(hero)->getPositionY();
        // A genie at 560 is then 560 points above the hero, beyond its reach of 420. Back at 300,
        // the gap is 260.
        moveHero(0); // out of reach while it pops out
        const EntityId genie = put(createGenieLampMonster(false), {320, 560});
        // ASSERT can't be used in a function that returns a value, so a genie that doesn't get
        // ready in time is reported here and the test goes on.
        EXPECT_GT(
            runUntil([&] { return lampGenie(genie)->state == GenieLampMonsterState::Ready; }, Seconds), 0);
        moveHero(heroAt);
        return genie;
    }
    // Frames until a spell lands on the hero; how many, or -1.
    int untilCast(int limit = 10 * Seconds)
    {
        // Any new suit counts, the hand-back included, so the caller has to expect the cast before
        // a running spell ends.
        const std::size_t before = suits.size();
        return runUntil([&] { return suits.size() > before; }, limit);
    }
    void addPuffFrames()
    {
        addFrames({"invisible.png"});
        for (int n = 1; n <= 29; ++n) {
            // Steps 1 to 9 get a leading zero, as in puff-09.png; from 10 on both formats print
            // the same two digits.
            frameNames.push_back(n < 15 ? fmt::format("monster-puff/puff-{:02d}.png", n)
                                        : fmt::format("monster-puff/puff-{}.png", n));
        }
        for (const std::string& name : frameNames) {
            addNamedFrame(name);
        }
    }
    void addNamedFrame(const std::string& name)
    {
        // The frame has a size but no texture. Its full key is kept so that the destructor takes
        // exactly these frames out of the shared cache.
        owned.push_back("original/" + name);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 120, 36}), owned.back());
    }
    // One pass-through fixture is enough for false, and so is a missing component or body. A body
    // without fixtures counts as on.
    static bool collisionsOn(EntityId id)
    {
        const auto* physics = Entity::getComponent<PhysicsComponent>(id);
        bool on = physics && physics->getBody();
        for (const b2Fixture* f = on ? physics->getBody()->GetFixtureList() : nullptr; f; f = f->GetNext()) {
            on = on && !isPassThrough(f);
        }
        return on;
    }

    EntityId hero;
    int frames = 0;
    // Every suit message in order, the spell's creature as well as the hand-back. suitHashes has
    // its entry at the same index.
    std::vector<std::string> suits;
    std::vector<std::uint64_t> suitHashes;
    std::vector<std::int32_t> enabledMasks;
    std::map<EntityId, int, EntityIdLess> removedAt;
    std::map<EntityId, int, EntityIdLess> rebasedAt;
    std::vector<std::string> frameNames;
    std::vector<std::string> owned;
    std::string previousCharacter;

    ~DesertScenariosTest() override
    {
        // Runs after TearDown, when the entities that used these frames have been destroyed.
        for (const std::string& name : owned) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
    }
};

} // namespace kz2::deserttests
