/*
 * Tests two boosters that the hero carries as child entities: a magnet that lines up platforms in
 * a column, and an energy field that strikes monsters during one burst. The magnet asks the scene
 * for its entities by broadcast, and the fixture answers from a list that the tests extend. Its
 * count of platforms runs down over awake and the later behavior passes, and it removes itself
 * when the count is used up or the hero falls. The field is given contacts directly and ends with
 * its animation, so the actions must be stepped to reach its end. Both clear their own power-up
 * bit from the hero when they leave.
 */
#include "Components/Boosters/EnergyField.h"
#include "Components/Boosters/Magnet.h"
#include "Components/Monsters/Health.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Core/CommonPayloads.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

#include <algorithm>

namespace kz2 {
namespace {

using testing::ObjectsTest;

// A hero, and the scene's entity list that the test grows: the magnet asks for it and for its newest
// entity.
class MagnetTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        // Two of the messages are questions that are answered by writing into them. With an empty
        // list the question for the last entity is left unanswered, so the magnet also meets a
        // scene without a newest entity.
        broadcasts.answer = [this](Message& message) {
            if (auto* all = message.as<MsgGetSceneEntities>()) {
                all->entities = listed;
            } else if (auto* last = message.as<MsgGetLastEntity>(); last && !listed.empty()) {
                last->entity = listed.back();
            } else if (const auto* about = message.as<MsgWithEntity>();
                       about && message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(about->entity);
            }
        };
    }
    EntityId platform(eng::Vec2 at)
    {
        const EntityId id = makeEntity(at, EntityClass::Platform, EntityType::StaticPlatform);
        createComponent<SpriteComponent>(id);
        // The position is set again on the node once the sprite component exists, because the
        // tests read the node's position and not the value given to makeEntity.
        nodeOf(id)->setPosition(at);
        stage()->addChild(nodeOf(id));
        // The order of this list matters: its last entry is what the magnet gets as the newest
        // entity.
        listed.push_back(id);
        return id;
    }
    // The hero wears a shield beside the magnet, so a test can see that removing the magnet clears
    // only its own bit. The magnet is not awake yet when it is returned.
    MagnetComponent* wearMagnet(std::int32_t count, eng::Vec2 column)
    {
        magnet = makeEntity({0, 0}, EntityClass::Bonus, EntityType::Magnet);
        Entity::addChild(hero, magnet);
        Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Magnet | PowerUpBit::Shield);
        auto* pull = createComponent<MagnetComponent>(magnet);
        pull->configure(0, count, column);
        return pull;
    }
    MagnetComponent* pull() const { return Entity::getComponent<MagnetComponent>(magnet); }
    static float x(EntityId id) { return nodeOf(id)->getPositionX(); }

    EntityId hero;
    EntityId magnet;
    std::vector<EntityId> listed;
    std::vector<EntityId> removed;
};

TEST_F(MagnetTest, PlatformsAboveTheColumnSlideOverAndLaterOnesArePlacedAtOnce)
{
    // The column starts at a height of 200. This platform at 150 lies under it and must stay where
    // it is, while those at 400 and 600 are pulled.
    const EntityId below = platform({500, 150});
    const EntityId first = platform({500, 400});
    const EntityId critter = makeEntity({500, 500}, EntityClass::Monster);
    listed.push_back(critter);
    const EntityId second = platform({40, 600});
    // A moving platform would leave the column again by itself, so it is given a speed here that
    // the magnet has to set to 0.
    auto* moving = createComponent<MovingPlatformBehaviorComponent>(second);
    moving->setMovingSpeed(2);

    wearMagnet(4, {200, 200})->awake();
    EXPECT_FLOAT_EQ(moving->getMovingSpeed(), 0) << "a pulled moving platform stops";
    // Two of the four platforms are used up at awake, although their slide has not run yet. The
    // critter in the list is not counted.
    EXPECT_EQ(pull()->getPlatformsToPull(), 2);
    stepActions(0.6f);
    EXPECT_FLOAT_EQ(x(first), 200);
    EXPECT_FLOAT_EQ(x(second), 200);
    EXPECT_FLOAT_EQ(x(below), 500);
    EXPECT_FLOAT_EQ(x(critter), 500);

    // The newest entity, or the platform it stands on, joins the column once, keeping its height.
    const EntityId third = platform({600, 800});
    const EntityId spring = makeEntity({0, 0}, EntityClass::Bonus, EntityType::Spring);
    // This platform is listed before the magnet looks again, so it hides the third one at 800,
    // which therefore never joins the column.
    const EntityId fourth = platform({90, 1000});
    pull()->performBehavior();
    // The fourth platform is still the newest on this second pass. It was counted on the first
    // one, 2 to 1, and must not use up the last place as well.
    pull()->performBehavior();
    EXPECT_EQ(pull()->getPlatformsToPull(), 1) << "a platform that stays the newest counts once";
    // The newest entity is now a spring, which leads the magnet to its host. That is the fourth
    // platform again, so the count stays at 1 and the magnet is not removed.
    Entity::addChild(fourth, spring);
    listed.push_back(spring);
    pull()->performBehavior();
    EXPECT_FLOAT_EQ(x(fourth), 200);
    EXPECT_FLOAT_EQ(nodeOf(fourth)->getPositionY(), 1000);
    EXPECT_FLOAT_EQ(x(third), 600) << "it was never the newest while the magnet looked";
    EXPECT_TRUE(removed.empty());

    // This platform takes the last place, 1 to 0. The pass that places it also removes the magnet
    // and leaves the hero with the shield alone.
    platform({10, 1200});
    pull()->performBehavior();
    EXPECT_EQ(removed, std::vector<EntityId> {magnet});
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), PowerUpBit::Shield);
    // A call after the end must not send a second removal message, even though the component still
    // exists.
    pull()->removeMagnet();
    EXPECT_EQ(removed.size(), 1u) << "removed once";
}

TEST_F(MagnetTest, AFullColumnAtTheStartOrAFallingHeroEndsTheMagnetInItsFirstFrame)
{
    // The platforms stand at 350, 500, 650, 800 and 950, all above the column's start, so awake
    // uses up the whole count of five.
    for (int i = 1; i <= 5; ++i) {
        platform({500, 200.0f + 150.0f * i});
    }
    wearMagnet(5, {100, 200})->awake();
    pull()->performBehavior();
    EXPECT_EQ(removed, std::vector<EntityId> {magnet});

    removed.clear();
    // With an empty scene the second magnet keeps its full count of five, so only the hero's fall
    // can be what ends it.
    listed.clear();
    wearMagnet(5, {100, 200})->awake();
    Entity::setBoolProperty(hero, Key::PlayerDidFall, true);
    pull()->performBehavior();
    EXPECT_EQ(removed, std::vector<EntityId> {magnet});
}

TEST_F(MagnetTest, ThePickUpGoesToAHeroWearingAtMostAShieldOnceAndAimsAtItsHost)
{
    const EntityId host = platform({260, 300});
    const EntityId bonus = makeEntity({30, 40}, EntityClass::Bonus, EntityType::MagnetPlatformsBonus);
    Entity::addChild(host, bonus);
    auto* pickUp = createComponent<MagnetBonusComponent>(bonus);
    pickUp->setPlatformsToPull(3);
    int made = 0;
    // The pick-up gets its magnet from this function. Counting the calls shows how many boosters
    // were made, apart from what the pick-up announces.
    pickUp->setBoosterRecipe([&](EntityId wearer) {
        ++made;
        magnet = makeEntity({0, 0}, EntityClass::Bonus, EntityType::Magnet);
        Entity::addChild(wearer, magnet);
        createComponent<MagnetComponent>(magnet);
        return magnet;
    });
    auto touch = [&] {
        CollisionEvent event;
        event.entityA = hero;
        event.classA = EntityClass::Player;
        event.typeA = EntityType::Player;
        event.entityB = bonus;
        event.classB = EntityClass::Bonus;
        event.typeB = EntityType::MagnetPlatformsBonus;
        MsgOnCollision message(event, bonus);
        Entity::getComponent<MagnetBonusComponent>(bonus)->handleMessage(message);
    };
    // A jetpack makes the pick-up refuse without being used up, so the same pick-up still works
    // once the hero wears only a shield.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Jetpack);
    touch();
    EXPECT_EQ(made, 0);
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    touch();
    // The second touch arrives after the pick-up was taken and must neither make another magnet
    // nor send another removal.
    touch();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pull()->getPlatformsToPull(), 3);
    // The column is set at the host platform's position, not at the bonus's own {30, 40}.
    EXPECT_EQ(pull()->getColumn(), (eng::Vec2 {260, 300}));
    EXPECT_EQ(removed, std::vector<EntityId> {bonus});
}

class EnergyFieldTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({320, 300}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        front = eng::Node::create();
        nodeOf(hero)->addChild(front.get());
        // A z order of 3 is neither the default nor the value used during the burst, so the test
        // can tell that the field put the old one back.
        front->setLocalZOrder(3);
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>();
                about && message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(about->entity);
            }
        };
    }
    // The field's node plays a one-second burst, and the hero's front layer takes it in.
    EnergyFieldComponent* makeField()
    {
        field = makeEntity({0, 0}, EntityClass::Bonus, EntityType::TrampolineEnergyField);
        Entity::addChild(hero, field);
        Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::EnergyField);
        eng::Node* node = eng::Node::create();
        eng::Timeline* timeline = eng::Timeline::create();
        timeline->setDuration(60);
        timeline->addAnimationInfo({"animation0", 0, 60});
        timeline->setTag(timelineActionTag);
        node->runAction(timeline);
        createComponent<MonoNodeComponent>(field)->setNode(node, false);
        stage()->addChild(nodeOf(hero));
        // The field is returned before awake, since the test first has to move its node into the
        // hero's front layer, as the game would.
        return createComponent<EnergyFieldComponent>(field);
    }
    void hit(EntityId monster)
    {
        CollisionEvent event;
        event.entityA = field;
        event.classA = EntityClass::Bonus;
        event.typeA = EntityType::TrampolineEnergyField;
        event.entityB = monster;
        // The class is read from the struck entity, because the field uses it to tell monsters
        // from everything else.
        event.classB = Entity::getIntegerProperty(monster, Key::Class);
        MsgOnCollision message(event, field);
        Entity::getComponent<EnergyFieldComponent>(field)->handleMessage(message);
    }
    EntityId monster(std::int32_t entityClass)
    {
        const EntityId id = makeEntity({0, 0}, entityClass);
        // Two health points show that a strike takes more than one. The platform gets health too,
        // so an unchanged 2 proves that it was spared, not that it had nothing to lose.
        createComponent<HealthComponent>(id)->setHealthPoints(2);
        return id;
    }
    static std::int32_t health(EntityId id)
    {
        return Entity::getComponent<HealthComponent>(id)->getHealthPoints();
    }

    EntityId hero;
    EntityId field;
    eng::RefPtr<eng::Node> front;
    std::vector<EntityId> removed;
};

TEST_F(EnergyFieldTest, TheBurstStrikesEachMonsterOnceAndLeavesWhenItsAnimationEnds)
{
    auto* burst = makeField();
    // The hero takes the field's node into its front layer.
    eng::Node* node = Entity::getComponent<MonoNodeComponent>(field)->getNode();
    front->addChild(node);
    // The node must already be in the front layer at this point. While the burst plays, that layer
    // drops from 3 to -10.
    burst->awake();
    EXPECT_EQ(front->getLocalZOrder(), -10);
    EXPECT_EQ(node->getPosition(), EnergyFieldComponent::getThemeSpecificPosition());

    const EntityId ufo = monster(EntityClass::Ufo);
    const EntityId walker = monster(EntityClass::Monster);
    const EntityId platform = monster(EntityClass::Platform);
    hit(ufo);
    // The second contact with the same ufo must not enter it in the list again, as a burst that
    // lasts a second can touch a monster many times.
    hit(ufo);
    hit(walker);
    hit(platform);
    EXPECT_EQ(burst->getHitMonsters(), (std::vector<EntityId> {ufo, walker}));
    EXPECT_LE(health(walker), 0);
    EXPECT_EQ(health(platform), 2);

    // The burst lasts one second, so 1.1 seconds of actions carry it just past its end.
    stepActions(1.1f);
    EXPECT_EQ(removed, std::vector<EntityId> {field});
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), 0);
    EXPECT_EQ(front->getLocalZOrder(), 3);
    // The component is still there after the removal message and can receive contacts, so it has
    // to ignore even a monster it has not met before.
    hit(makeEntity({0, 0}, EntityClass::Monster));
    EXPECT_EQ(burst->getHitMonsters().size(), 2u) << "the field strikes nothing once its burst is over";
}

TEST(EnergyFieldPlace, EachCharactersArtHasItsPlace)
{
    // The character is a global that other tests read, so it is saved here and restored at the
    // end. A failed EXPECT does not leave the test early, so the last line is still reached.
    const std::string was = Globals::ActiveCharacter;
    Globals::ActiveCharacter = "space";
    EXPECT_EQ(EnergyFieldComponent::getThemeSpecificPosition(), (eng::Vec2 {-9.593f, -5.979f}));
    Globals::ActiveCharacter = "original";
    EXPECT_EQ(EnergyFieldComponent::getThemeSpecificPosition(), (eng::Vec2 {-9.485f, -16.994f}));
    Globals::ActiveCharacter = was;
}

} // namespace
} // namespace kz2
