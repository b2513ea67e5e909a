/*
 * Flashes a real sprite and tells the highlight from the normal look by comparing shader states by
 * pointer. The fixture caches a program, runs a scene and notes the sprite's state before the
 * component is given the sprite. The tests then move time only through the action manager, in
 * whole frames.
 */
#include "Game/HighlightSpriteComponent.h"

#include "Actions/ActionManager.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60.0f; // seconds
constexpr const char* StandInVertex = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
constexpr const char* StandInFragment = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";

class HighlightSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any working program stands in for the colourising one in the cache.
        auto* program = eng::GLProgram::createWithByteArrays(StandInVertex, StandInFragment, "stand-in");
        ASSERT_TRUE(program);
        eng::GLProgramCache::getInstance()->addGLProgram(program, "highlightsprite");
        stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        eng::Director::getInstance()->mainLoop(Frame);
        entity = Entity::create();
        root = eng::Node::create();
        createComponent<MonoNodeComponent>(entity)->setNode(root.get(), false);
        stage->addChild(root.get());
        sprite = eng::Sprite::create();
        root->addChild(sprite.get());
        own = sprite->getGLProgramState();
        createComponent<HighlightSpriteComponent>(entity)->addNode(sprite.get(), {1, 0, 0, 1});
    }
    void TearDown() override
    {
        Entity::clear();
        stage->removeAllChildren();
    }
    HighlightSpriteComponent& highlight() { return *Entity::getComponent<HighlightSpriteComponent>(entity); }
    static void step(float seconds)
    {
        // The small limit absorbs rounding: 0.1 seconds is six frames, and a trace left after the
        // sixth must not add a seventh.
        for (float left = seconds; left > 1e-6f; left -= Frame) {
            eng::Director::getInstance()->getActionManager()->update(Frame);
        }
    }

    eng::RefPtr<eng::Scene> stage;
    EntityId entity;
    eng::RefPtr<eng::Node> root;
    eng::RefPtr<eng::Sprite> sprite;
    // Held by reference, so its address cannot be reused and an equal pointer means the same
    // state.
    eng::RefPtr<eng::GLProgramState> own;
};

TEST_F(HighlightSpriteTest, FlashesTheGivenTimesAndEndsWithTheSpritesOwnState)
{
    highlight().highlightSprites(0.2f, 2);
    step(Frame);
    EXPECT_TRUE(highlight().isHighlighted());
    EXPECT_NE(sprite->getGLProgramState(), own.get());
    // Seven frames in, about 0.117 seconds, the sprite must be back on its own state.
    step(0.1f);
    EXPECT_FALSE(highlight().isHighlighted());
    EXPECT_EQ(sprite->getGLProgramState(), own.get());
    step(0.5f);
    EXPECT_FALSE(highlight().isHighlighted());
    EXPECT_EQ(sprite->getGLProgramState(), own.get());
}

TEST_F(HighlightSpriteTest, ARestartInTheMiddleOfAFlashStillEndsNormalAndNoTimesChangeNothing)
{
    highlight().highlightSprites(0.2f, 0);
    step(0.1f);
    EXPECT_FALSE(highlight().isHighlighted());
    highlight().highlightSprites(0.2f, 3);
    step(Frame);
    ASSERT_TRUE(highlight().isHighlighted());
    // Comes while the sprite wears the highlight. A restart that took this for the sprite's own
    // state would give it back at the end and fail the last comparison.
    highlight().highlightSprites(0.2f, 1);
    step(1.0f);
    EXPECT_FALSE(highlight().isHighlighted());
    EXPECT_EQ(sprite->getGLProgramState(), own.get());
}

} // namespace
} // namespace kz2
