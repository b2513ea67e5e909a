/*
 * Tests the component that gives an entity a sprite and sets its frame, either by exact name or
 * through the current theme. The fixture puts frames without textures straight into the frame
 * cache, so tests can tell which one was chosen by comparing pointers. Each test creates
 * components on new entities, loads frames into them and looks at the sprite or at its place among
 * the nodes.
 */
#include "Resources/SpriteComponent.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "ResourceTestSupport.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"

namespace kz2 {
namespace {

class SpriteComponentTest : public test::ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        prepareLibraryOverStandInShaders();
        auto* frames = eng::SpriteFrameCache::getInstance();
        for (const char* name :
            {"original/bonus/trampoline.png", "rainy/bonus/trampoline.png", "editor/exit.png"}) {
            frames->addSpriteFrame(eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 4, 2}), name);
        }
    }
    void TearDown() override
    {
        // Entities go first, so their components let go of their sprites before the library and
        // the frame cache are emptied.
        Entity::clear();
        ResourceLibrary::clear();
        ResourceTest::TearDown();
    }
    // Looks the full name up without any theme, giving the pointer that a themed lookup is
    // compared with.
    static eng::SpriteFrame* exact(const char* name)
    {
        return eng::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    SpriteComponent* makeComponent() { return createComponent<SpriteComponent>(Entity::create()); }
};

TEST_F(SpriteComponentTest, AnswersForItselfAndTheNodeComponentAndShowsASpriteOfNoFrame)
{
    SpriteComponent* component = makeComponent();
    EXPECT_EQ(component->QueryInterface(MonoNodeComponent::TypeId), component);
    EXPECT_EQ(component->QueryInterface(Component::TypeId), component);
    EXPECT_EQ(component->QueryInterface(BehaviorComponent::TypeId), nullptr);
    ASSERT_NE(component->getSprite(), nullptr);
    // The sprite is also the node of the entity's transform, so moving the entity moves the
    // sprite.
    EXPECT_EQ(Entity::getTransform(component->getEntityId())->getNode(), component->getSprite());
    EXPECT_EQ(component->getSprite()->getSpriteFrame(), nullptr);
}

TEST_F(SpriteComponentTest, ThemedFramesFollowTheThemeAndUnknownNamesKeepTheFrame)
{
    resourceHelper::setThemeResourceFolder("rainy");
    SpriteComponent* themed = makeComponent();
    themed->loadWithSpriteFrameForTheme("bonus/trampoline.png");
    EXPECT_EQ(themed->getSprite()->getSpriteFrame(), exact("rainy/bonus/trampoline.png"));

    // No frame exists under space, so the lookup falls back to the original folder.
    resourceHelper::setThemeResourceFolder("space");
    SpriteComponent* fresh = makeComponent();
    fresh->loadWithSpriteFrameForTheme("bonus/trampoline.png");
    EXPECT_EQ(fresh->getSprite()->getSpriteFrame(), exact("original/bonus/trampoline.png"));

    SpriteComponent* fixed = makeComponent();
    fixed->loadWithSpriteFrame("editor/exit.png");
    EXPECT_EQ(fixed->getSprite()->getSpriteFrame(), exact("editor/exit.png"));
    // An unknown name and a null frame both leave the earlier frame in place, and neither may
    // raise a report. The cast picks the overload that takes a frame.
    fixed->loadWithSpriteFrame("editor/none.png");
    fixed->loadWithSpriteFrame(static_cast<eng::SpriteFrame*>(nullptr));
    EXPECT_EQ(fixed->getSprite()->getSpriteFrame(), exact("editor/exit.png"));

    // The free function applies the same theme lookup to a sprite that has no component; the theme
    // is still space, so the default art is used.
    eng::RefPtr<eng::Sprite> loose = eng::Sprite::create();
    updateSpriteWithFrameForTheme(loose.get(), "bonus/trampoline.png");
    EXPECT_EQ(loose->getSpriteFrame(), exact("original/bonus/trampoline.png"));
}

TEST_F(SpriteComponentTest, AComponentWithoutItsSpriteIgnoresFramesAndReleasingTakesTheSpriteOut)
{
    SpriteComponent* component = makeComponent();
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    // This reference keeps the sprite alive after the component has given it up.
    eng::RefPtr<eng::Sprite> sprite = component->getSprite();
    layer->addChild(sprite.get());
    component->resetNode(true);
    component->loadWithSpriteFrame("editor/exit.png");
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);

    SpriteComponent* second = makeComponent();
    layer->addChild(second->getSprite());
    Entity::destroy(second->getEntityId());
    // Only the second sprite's owner was destroyed, so the one child left is the first sprite.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

} // namespace
} // namespace kz2
