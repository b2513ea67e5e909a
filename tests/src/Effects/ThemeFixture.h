#pragma once

#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "Factory/HeroRecipes.h"
#include "Game/BackgroundScroller.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include "../Factory/RecipeFixture.h"
#include "../Game/BackgroundLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kz2::test {

// The message of a suit change whose three parts all name `theme`, as the carousel sends it.
inline MsgTranstionSuit suitChange(const std::string& theme)
{
    MsgTranstionSuit message;
    message.suit = {theme, theme, theme};
    return message;
}

// The game scene's background on `stage` with its scroller; the scroller's id, or an unset id
// without the built content.
inline ComponentId makeScrollerBackground(eng::Node* stage)
{
    eng::Node* root = makeBackgroundLayers();
    if (root == nullptr) {
        ADD_FAILURE() << "the tests read the built content";
        return {};
    }
    const EntityId background = Entity::create();
    createComponent<MonoNodeComponent>(background)->setNode(root, false);
    stage->addChild(root);
    auto* component = createComponent<BackgroundScrollerComponent>(background);
    component->awake();
    return component->getComponentId();
}

// The game scene as a theme meets it: its back layer, its background scroller and (when set) its
// mode on request, and what the theme hands it: entities to add and remove, music stops.
struct ThemeScene : MessageHandler {
    eng::RefPtr<eng::Node> backLayer;
    ComponentId scroller;
    std::optional<std::int32_t> mode;
    std::vector<EntityId> added;
    std::vector<EntityId> removed;
    int musicStops = 0;

    void handleMessage(Message& message) override
    {
        if (auto* layer = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            layer->node = backLayer.get();
        } else if (auto* query
            = message.id == Msg_Get_Background_Scroller ? message.as<MsgGetComponent>() : nullptr) {
            query->component = scroller;
        } else if (auto* state = message.id == Msg_Get_Game_State ? message.as<MsgGameState>() : nullptr) {
            if (mode) {
                state->mode = *mode;
            }
        } else if (const auto* entity = message.as<MsgWithEntity>()) {
            if (message.id == Msg_Add_Entity_To_Scene) {
                add(entity->entity);
            } else if (message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(entity->entity);
            }
        } else if (message.id == Msg_Stop_Background_Music) {
            ++musicStops;
        }
    }
    virtual void add(EntityId entity) { added.push_back(entity); }
    bool wasRemoved(EntityId entity) const
    {
        return std::find(removed.begin(), removed.end(), entity) != removed.end();
    }
};

// A running stage with the hero, the game scene's back layer and background scroller, and `scene`
// answering for them, as every theme finds them when a run starts.
template<class Scene = ThemeScene> class ThemeStageTest : public RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        Globals::SuitTransitionTime = 1.0f;
        beforeTheHero();
        center.registerHandler(&scene);
        hero = createPlayer();
        stage()->addChild(Entity::getTransform(hero)->getNode());
        Globals::setPlayerEntityId(hero);
        scene.backLayer = eng::Node::create();
        stage()->addChild(scene.backLayer.get());
        scene.scroller = makeScrollerBackground(stage());
    }
    void TearDown() override
    {
        center.unregisterHandler(&scene);
        RecipeStageTest::TearDown();
    }
    // What a world sets before the hero is made: its character, its sheets.
    virtual void beforeTheHero() { }

    Scene scene;
    EntityId hero;
};

} // namespace kz2::test
