/*
 * Runs the basketball theme against a small message-driven scene and checks what it puts on the
 * hero, the court and new objects, and how it takes this back. Suit messages go straight to the
 * effects system; the theme then reaches the scene through the notification center, where
 * CourtScene answers queries and records additions, removals and bonus switches. Work posted for
 * the next update waits for runNextUpdate(), and transitions pass with play(). The theme's own key
 * sends it away while it is on, so the order of the switches decides which state a test is in.
 */
#include "Effects/BasketballEffects.h"

#include "Base/Random.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/BasketballHelmet.h"
#include "Components/Player/BasketballShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/SportsNumberComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Effects/EffectsSystem.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Game/BackgroundScroller.h"
#include "Game/GameOverFadeComponents.h"
#include "Generation/GenerationNodes.h"
#include "Recipes/BasketballMonsterRecipes.h"
#include "Recipes/BasketballRecipes.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"

#include "../Components/ObjectsFixture.h"
#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// The game scene as the court meets it: its back layer, background scroller and mode on request; what
// the theme adds goes on the stage, removals and bonus switches are kept, and the functions it posts
// for the next update wait until the test runs them.
struct CourtScene : MessageHandler {
    eng::RefPtr<eng::Node> backLayer;
    // Stage and entities are borrowed from the test and must be set before the first entity is
    // added, since add() uses both unchecked.
    eng::Node* stage = nullptr;
    testing::ObjectsScene* entities = nullptr;
    ComponentId scroller;
    std::int32_t mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
    std::vector<EntityId> added;
    std::vector<EntityId> removed;
    // Shared ownership keeps a posted message alive after its sender has returned.
    std::vector<std::shared_ptr<Message>> nextUpdate;
    // Message id and bit mask of the bonus kinds, in order of arrival.
    std::vector<std::pair<std::int32_t, std::int32_t>> bonusSwitches;
    // Queries are answered by writing into the message itself. The first branch that fits ends the
    // chain, with as() serving as the type test. The layer and scroller queries check the id as
    // well, because the type alone does not say which node or component is wanted. An entity
    // message that is neither an addition nor a removal ends in its branch without effect.
    void handleMessage(Message& message) override
    {
        if (auto* layer = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            layer->node = backLayer.get();
        } else if (auto* query
            = message.id == Msg_Get_Background_Scroller ? message.as<MsgGetComponent>() : nullptr) {
            query->component = scroller;
        } else if (auto* state = message.as<MsgGameState>()) {
            state->mode = mode;
        } else if (auto* delayed = message.as<MsgDelayed>()) {
            nextUpdate.push_back(delayed->message);
        } else if (const auto* entity = message.as<MsgWithEntity>()) {
            if (message.id == Msg_Add_Entity_To_Scene) {
                add(entity->entity);
            } else if (message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(entity->entity);
            }
        } else if (const auto* bonuses = message.as<MsgWithInt>();
                   bonuses && (message.id == Msg_Disable_Bonuses || message.id == Msg_Enable_Bonuses)) {
            bonusSwitches.emplace_back(message.id, bonuses->value);
        }
    }
    // Notes the entity, hangs its node on the stage unless it already has a parent, and has the
    // object scene take it in at once instead of at a later update.
    void add(EntityId entity)
    {
        added.push_back(entity);
        if (eng::Node* node = entityNode(entity); node && !node->getParent()) {
            stage->addChild(node);
        }
        entities->addEntityToScene(entity);
        entities->evaluateActiveEntities();
    }
    void runNextUpdate()
    {
        // The list is emptied before the loop, so a function may post new work while it runs: that
        // lands in the fresh list and waits for the next call.
        for (const std::shared_ptr<Message>& message : std::exchange(nextUpdate, {})) {
            if (const auto* call = message->as<MsgWithFunction>()) {
                call->function();
            }
        }
    }
    bool wasRemoved(EntityId entity) const
    {
        return std::find(removed.begin(), removed.end(), entity) != removed.end();
    }
};

class BasketballTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        // Ties the key to the function that builds the theme, so that a suit message naming the
        // key can bring it in.
        EntityFactory::addEffectsToMap(BasketballEffects::ThemeKey, createEffect<BasketballEffects>);
        // With transitions of one second, play(1.1f) is just enough to finish one.
        Globals::SuitTransitionTime = 1.0f;
        Globals::ThemeTransitionTime = 1.0f;
        Globals::ActiveCharacter = BasketballEffects::ThemeKey;
        Globals::ActiveCharacterSuit = BasketballEffects::ThemeKey;
        resourceHelper::setThemeFolder(BasketballEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(BasketballEffects::ThemeKey);
        Globals::setActiveScene(&entities);
        // Filled in before the scene is registered, so no message can reach it with these pointers
        // still null.
        scene.stage = stage();
        scene.entities = &entities;
        center.registerHandler(&scene);
        hero = createPlayer();
        stage()->addChild(entityNode(hero));
        Globals::setPlayerEntityId(hero);
        scene.backLayer = eng::Node::create();
        stage()->addChild(scene.backLayer.get());
        makeBackground();
    }
    void TearDown() override
    {
        // The themes go first, while the entities they dressed and the scene that answers them
        // still exist. The sprite sheet is unloaded after the entities that show its frames, and
        // the base teardown comes last.
        themes.reset();
        entities.destroyAllEntities();
        // The puff test fills this shared cache; emptying it here works even if that test stops at
        // a failed ASSERT.
        SceneFileCache::getInstance().removeCached("monsterpuff");
        resourceHelper::unloadSpriteSheetFromCache(BasketballEffects::ThemeKey);
        Globals::setActiveScene(nullptr);
        Globals::ActiveCharacter.clear();
        Globals::ActiveCharacterSuit.clear();
        center.unregisterHandler(&scene);
        RecipeStageTest::TearDown();
    }
    // Builds the background that the theme asks the scene for. The named layers hang under the
    // root and the root is on the stage before awake() is called by hand. The scene gets the
    // component's id, not a pointer.
    void makeBackground()
    {
        eng::Node* root = eng::Node::create();
        for (const char* name : {"classicNode", "layerColorNode", "detailsNode", "gridNode"}) {
            eng::Node* layer = eng::Sprite::create();
            layer->setName(name);
            root->addChild(layer);
        }
        const EntityId background = Entity::create();
        createComponent<MonoNodeComponent>(background)->setNode(root, false);
        stage()->addChild(root);
        auto* component = createComponent<BackgroundScrollerComponent>(background);
        component->awake();
        scene.scroller = component->getComponentId();
    }
    // Fills all three parts of the suit with one key. Repeating the active key is not without
    // effect: it sends the court away.
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message;
        message.suit = {theme, theme, theme};
        themes->handleMessage(message);
    }
    BasketballEffects& court() const { return *static_cast<BasketballEffects*>(held); }
    // Meant for the first entry; called while the court is on, it would send it away. A failed
    // ASSERT ends this helper but not the test that called it.
    void enterCourt()
    {
        switchTo(BasketballEffects::ThemeKey);
        held = themes->getActiveEffect();
        ASSERT_NE(held, nullptr);
    }
    void generatorState(std::int32_t state)
    {
        MsgWithInt message(Msg_Generation_State, state);
        themes->handleMessage(message);
    }
    // Gives the earliest match in order of arrival, or an invalid id. A test that wants a later
    // entity of the same type has to clear the list first.
    EntityId addedOfType(std::int32_t type) const
    {
        for (EntityId id : scene.added) {
            if (Entity::getIntegerProperty(id, Key::Type) == type) {
                return id;
            }
        }
        return EntityId::invalid();
    }
    // Shows the entity to the basketball theme itself, whether or not it is the active one. The
    // entity is neither put on the stage nor woken.
    EntityId enter(EntityId entity)
    {
        held->onEntityCreated(entity);
        return entity;
    }
    // Compares frame pointers. Without the check for a frame, a sprite that has none and a name
    // missing from the cache would both give null and pass as a match.
    static bool shows(EntityId entity, const char* frameName)
    {
        const eng::Sprite* sprite = entitySprite(entity);
        return sprite && sprite->getSpriteFrame()
            && sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    }

    testing::ObjectsScene entities;
    CourtScene scene;
    EntityId hero;
    // Borrowed from the effects system, which keeps the effect after a switch away; not to be used
    // once themes is reset.
    Effects* held = nullptr;
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_F(BasketballTest, ItDressesTheHeroAndTheCourtAndItsOwnKeyAgainSendsItAway)
{
    enterCourt();
    EXPECT_EQ(court().state(), ThemeState::Entering);
    const auto* number = Entity::getComponent<SportsNumberComponent>(hero);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->getNumber(), nullptr);
    EXPECT_EQ(number->getNumber()->getPosition(), BasketballEffects::NumberOffset);
    const auto* throwing = Entity::getComponent<BasketballShootComponent>(hero);
    ASSERT_NE(throwing, nullptr);
    ASSERT_EQ(throwing->getAudioEffects().size(), 8u);
    EXPECT_EQ(throwing->getAudioEffects().back(), "projectile/ch_basketball_shoot_v2_loud_08");
    const EntityId helmet = court().helmetId();
    EXPECT_EQ(addedOfType(EntityType::PlayerHelmet), helmet);
    EXPECT_NE(Entity::getComponent<BasketballHelmetComponent>(helmet), nullptr);
    ASSERT_NE(court().background(), nullptr);
    EXPECT_EQ(court().background()->getParent(), scene.backLayer.get());
    EXPECT_EQ(court().fieldLinesNode()->getParent(), court().background());
    // The three kinds travel as one mask in a single message. Leaving has to send the same mask
    // back, or a kind would stay disabled.
    const std::int32_t threeKinds = PowerUpBit::PropellerHat | PowerUpBit::Jetpack | PowerUpBit::Shield;
    EXPECT_EQ(scene.bonusSwitches,
        (std::vector<std::pair<std::int32_t, std::int32_t>> {{Msg_Disable_Bonuses, threeKinds}}));
    play(1.1f);
    EXPECT_EQ(court().state(), ThemeState::Active);
    EXPECT_EQ(court().background()->getOpacity(), 255);

    switchTo(BasketballEffects::ThemeKey);
    EXPECT_EQ(court().state(), ThemeState::Leaving);
    EXPECT_EQ(Entity::getComponent<SportsNumberComponent>(hero), nullptr);
    EXPECT_EQ(Entity::getComponent<BasketballShootComponent>(hero), nullptr);
    EXPECT_NE(Entity::getComponent<PlayerShootComponent>(hero), nullptr) << "the default shot returns";
    EXPECT_EQ(scene.bonusSwitches.back(), std::make_pair(std::int32_t {Msg_Enable_Bonuses}, threeKinds));
    EXPECT_FALSE(scene.wasRemoved(helmet)) << "the helmet goes at the next update";
    scene.runNextUpdate();
    EXPECT_TRUE(scene.wasRemoved(helmet));
    play(1.1f);
    EXPECT_EQ(court().state(), ThemeState::Idle);
    EXPECT_EQ(court().background()->getParent(), nullptr);

    switchTo(BasketballEffects::ThemeKey);
    EXPECT_EQ(court().state(), ThemeState::Entering) << "and the next change brings it back";
}

TEST_F(BasketballTest, AReturnBeforeTheNextUpdateKeepsTheNewHelmetOn)
{
    enterCourt();
    const EntityId first = court().helmetId();
    switchTo("original");
    switchTo(BasketballEffects::ThemeKey);
    const EntityId second = court().helmetId();
    ASSERT_NE(first, second);
    // The removal posted by the first leaving is still waiting and must act on the helmet of that
    // time. If it looked up the current helmet when it ran, it would take the second one off.
    scene.runNextUpdate();
    EXPECT_TRUE(scene.wasRemoved(first));
    EXPECT_FALSE(scene.wasRemoved(second)) << "the world is on, so its helmet stays";
    play(1.1f);
    EXPECT_EQ(court().state(), ThemeState::Active);
}

TEST_F(BasketballTest, MissingCourtArtLeavesThatPieceOutWithAReport)
{
    expectReports = true;
    // Taken out before entry, because that is when the hero gets the number.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("basketball/number.png");
    enterCourt();
    EXPECT_EQ(Entity::getComponent<SportsNumberComponent>(hero), nullptr) << "no number, no empty jersey";
    EXPECT_NE(Entity::getComponent<BasketballShootComponent>(hero), nullptr);

    Recipe field(EntityType::SceneBasketballField, EntityClass::SceneObject, EntityLayer::Background);
    field.holdNode(eng::Node::create());
    // Entry has already reported the missing number; clearing leaves just the field's own report
    // to be counted.
    reports.clear();
    enter(field.id());
    EXPECT_EQ(reports.size(), 1u) << "a court field without its centre circle is told, not followed";

    Recipe drawn(EntityType::SceneBasketballField, EntityClass::SceneObject, EntityLayer::Background);
    eng::Node* root = eng::Node::create();
    eng::Node* circle = eng::Node::create();
    circle->setName(BasketballEffects::FieldCircleNode);
    circle->setPosition({300, 75});
    root->addChild(circle);
    drawn.holdNode(root);
    enter(drawn.id());
    // The circle follows the hoop's x and keeps its own height; its starting x of 300 plays no
    // part. A hoop at 325 would put it at 5.
    EXPECT_EQ(circle->getPosition(), (eng::Vec2 {court().hoopX() - 320, 75}));
}

TEST_F(BasketballTest, PlatformsTakeCourtColoursOnlyWhileItIsOn)
{
    const char* courtFloor = "basketball/platforms/custom-platform.png";
    enterCourt();
    switchTo("original");
    play(1.1f);
    // The held pointer still leads to the idle court, so the platform does reach the theme and is
    // left alone because of its state.
    const EntityId whileOut = enter(createStaticPlatform());
    EXPECT_FALSE(shows(whileOut, courtFloor)) << "made while it is out, so left as it was";

    switchTo(BasketballEffects::ThemeKey);
    const EntityId platform = enter(createStaticPlatform());
    EXPECT_TRUE(shows(platform, courtFloor));
    EXPECT_EQ(entitySprite(platform)->getColor(), (eng::Color3B {238, 153, 79}));
    EXPECT_TRUE(shows(enter(createMovingPlatform(1.0f)), "basketball/platforms/moving-platform.png"));
    const EntityId broken = enter(createBrokenPlatform());
    EXPECT_EQ(Entity::getComponent<BrokenPlatformBehaviorComponent>(broken)->_breakSounds,
        court().netBreakSounds());
    EXPECT_EQ(court().netBreakSounds().front(), "audio-ogg/platform/basketball/pl_net_break_1.ogg");
}

TEST_F(BasketballTest, HoopsInADesignedSceneStandNearTheMiddleUnderTheirThreePointLines)
{
    enterCourt();
    // The hoop's x varies at random around the middle, so the draw is seeded and the check accepts
    // a distance below 10 from 320.
    eng::seedRandomEngine(3);
    // In state 2 the name gives a real hoop; in state 0, further down, the same name gives a
    // static platform.
    generatorState(2);
    const EntityId hoop = court().createObject(constexpr_sdbm("hoop"));
    ASSERT_EQ(Entity::getIntegerProperty(hoop, Key::Type), EntityType::BasketballHoop);
    // The x of 100 is given up for a place near 320, while the y of 500 is kept.
    placeNode(hoop, {100, 500});
    enter(hoop);
    EXPECT_LT(std::abs(entityNode(hoop)->getPositionX() - 320), 10.0f);
    EXPECT_EQ(court().hoopX(), entityNode(hoop)->getPositionX());
    EXPECT_EQ(entityNode(hoop)->getPositionY(), 500);
    const EntityId decal = addedOfType(EntityType::SpriteObject);
    ASSERT_TRUE(Entity::isValid(decal));
    EXPECT_EQ(Entity::getIntegerProperty(decal, Key::Class), EntityClass::FieldDecor);
    EXPECT_EQ(Entity::getIntegerProperty(decal, Key::Layer), EntityLayer::BackOverlay);
    EXPECT_EQ(entityNode(decal)->getOpacity(), 217);
    EXPECT_NE(Entity::getComponent<MirrorPositionBehaviorComponent>(decal), nullptr);

    generatorState(0);
    EXPECT_EQ(Entity::getIntegerProperty(court().createObject(constexpr_sdbm("hoop")), Key::Type),
        EntityType::StaticPlatform)
        << "outside a designed scene a hoop is only a step";
    // Entering in play with the generator in state 0, this hoop gets no x of its own: it moves
    // from 600 to the x of the hoop before it.
    const EntityId hoopInPlay = createBasketballHoop(2);
    placeNode(hoopInPlay, {600, 900});
    const float lastX = court().hoopX();
    enter(hoopInPlay);
    EXPECT_EQ(entityNode(hoopInPlay)->getPositionX(), lastX);

    scene.mode = static_cast<std::int32_t>(GameSceneMode::MenuStart);
    // Without this, addedOfType() would return the decal of the first hoop, which came earlier in
    // the list.
    scene.added.clear();
    const EntityId menuHoop = createBasketballHoop(2);
    placeNode(menuHoop, {200, 300});
    enter(menuHoop);
    const EntityId menuDecal = addedOfType(EntityType::SpriteObject);
    EXPECT_EQ(entityNode(menuHoop)->getPositionX(), 200) << "the menu's hoops stay where they were put";
    EXPECT_EQ(entityNode(menuDecal)->getPosition(), (eng::Vec2 {200, 300}));
    EXPECT_NE(Entity::getComponent<ObjectFaderComponent>(menuDecal), nullptr);
}

TEST_F(BasketballTest, ItBuildsItsOwnObjectsInPlaceOfSomeNames)
{
    enterCourt();
    const EntityId walker = court().createObject(constexpr_sdbm("bluetoothm"));
    EXPECT_EQ(Entity::getIntegerProperty(walker, Key::Ident),
        static_cast<std::int32_t>(constexpr_sdbm("borangewlk")));
    // An invalid id is how the theme leaves a name to the default objects. These names are hashed
    // at run time, so sdbm() has to agree with constexpr_sdbm().
    for (const char* name : {"static", "moving", "blue"}) {
        EXPECT_FALSE(Entity::isValid(court().createObject(sdbm(name)))) << name << " is the default object";
    }
}

TEST_F(BasketballTest, ThePuffTurnsWarmWhileItIsOnAndGetsItsOwnShaderBack)
{
    // The puffs must be in the cache before entry, since the theme recolours them as it comes in.
    SceneFileCache::getInstance().addCachedSceneNodes("monsterpuff", 2, false);
    std::vector<eng::Sprite*> puffs;
    for (const eng::RefPtr<eng::Node>& puff :
        SceneFileCache::getInstance().getCachedSceneNodes("monsterpuff")) {
        auto* sprite = dynamic_cast<eng::Sprite*>(findFirstNodeWithName("puffanim", puff.get()));
        ASSERT_NE(sprite, nullptr) << "the shared puff has its animated sprite";
        puffs.push_back(sprite);
    }
    ASSERT_EQ(puffs.size(), 2u);
    // Each puff draws with its own state or, as here, with the default one.
    const eng::GLProgramState* own = puffs.front()->getGLProgramState();

    enterCourt();
    for (const eng::Sprite* puff : puffs) {
        ASSERT_NE(puff->getGLProgramState(), own);
        EXPECT_EQ(puff->getGLProgramState()->getGLProgram(),
            eng::GLProgramCache::getInstance()->getGLProgram("colorizator"));
    }
    // No play() follows: the shader comes back with the switch itself, not at the end of the
    // transition.
    switchTo("original");
    for (const eng::Sprite* puff : puffs) {
        EXPECT_EQ(puff->getGLProgramState(), own);
    }
}

TEST_F(BasketballTest, TheCourtScrollsWithTheWorldAndItsSideLinesComeBack)
{
    enterCourt();
    eng::Node* lines = court().fieldLinesNode();
    ASSERT_EQ(lines->getChildrenCount(), 2u) << "both side lines";
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    const float scrolled = court().background()->getScrollOffset();
    // This climb leaves the lines at -40. One more point would mean -41, and they are moved above
    // the screen instead.
    court().moveWithOffset(30);
    EXPECT_EQ(lines->getPositionY(), -40);
    EXPECT_NE(court().background()->getScrollOffset(), scrolled);
    court().moveWithOffset(1);
    EXPECT_EQ(lines->getPositionY(), 1.5f * height - 31) << "off the bottom, they wait above";
    // From 1.5 * height - 31 this step alone would lead to 2.5 * height + 49; the expected place
    // is 1.5 * height lower. With a height of 960: 1409 + 1040 = 2449, and 2449 - 1440 = 1009.
    court().moveWithOffset(-(height + 80));
    EXPECT_FLOAT_EQ(lines->getPositionY(), height + 49) << "climbing back down, they come down too";
}

} // namespace
} // namespace kz2
