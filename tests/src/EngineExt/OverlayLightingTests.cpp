/*
 * Checks where an entity's light is placed and how the lighting system draws lights into an
 * overlay texture. The system is idle until a message hands it a render texture; applyLights()
 * then draws the node of each light component into it, and a removal message for that same texture
 * makes it idle again. Drawing must leave a light node's own position as it was, so the tests
 * check both the pixels and the node afterwards. Lights are found through their components, so
 * removing a component is enough to put one out.
 */
#include "EngineExt/OverlayLighting.h"

#include "../../engine/RenderTestSupport.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"

namespace kz2 {
namespace {

class OverlayLights : public eng::test::RenderTest {
protected:
    void TearDown() override
    {
        // Components hold light nodes, so the entities are cleared before the render fixture is
        // taken down.
        Entity::clear();
        RenderTest::TearDown();
    }

    // An entity at `position` whose light is `node`, hung under a parent of the given x scale.
    OverlayLightSourceComponent* light(
        eng::Vec2 position, eng::Node* node, float parentScaleX, eng::RefPtr<eng::Node>& parent)
    {
        EntityId id = Entity::create();
        Entity::getTransform(id)->getNode()->setPosition(position);
        // The new parent hangs under nothing, so the caller's reference is what keeps it, and with
        // it the scale being tested, alive.
        parent = eng::Node::create();
        parent->setScaleX(parentScaleX);
        parent->addChild(node);
        auto* source = createComponent<OverlayLightSourceComponent>(id);
        source->setNode(node);
        return source;
    }
};

TEST_F(OverlayLights, AMirroredParentMirrorsTheLightsOffset)
{
    eng::RefPtr<eng::Node> parent;
    eng::Node* node = eng::Node::create();
    node->setPosition({10, 5});
    OverlayLightSourceComponent* source = light({100, 200}, node, -1, parent);
    // The offset of 10 times the scale of -1 gives 100 - 10 = 90; the y offset is not mirrored,
    // 200 + 5 = 205.
    EXPECT_EQ(source->getWorldPosition(), (eng::Vec2 {90, 205}));
    parent->setScaleX(1);
    // The position is worked out anew on each call, so the changed scale shows without setting the
    // node again.
    EXPECT_EQ(source->getWorldPosition(), (eng::Vec2 {110, 205}));
}

TEST_F(OverlayLights, TakesItsTextureByMessageAndDrawsLightsOnlyWhileHeld)
{
    OverlayLightingSystem system;
    eng::RefPtr<eng::Node> parent;
    eng::Node* node = eng::Node::create();
    node->setPosition({3, 4});
    light({50, 60}, node, 1, parent);
    system.applyLights(); // idle: the light node stays where it is
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {3, 4}));

    eng::RefPtr<eng::RenderTexture> held = eng::RenderTexture::create(16, 16);
    eng::RefPtr<eng::RenderTexture> other = eng::RenderTexture::create(16, 16);
    MsgOverlayLight set(Msg_Set_Overlay_Light, held);
    system.handleMessage(set);
    MsgOverlayLight removeOther(Msg_Remove_Overlay_Light, other);
    // A removal counts only for the texture that is held, so a message about another one cannot
    // switch off the current overlay.
    system.handleMessage(removeOther);
    EXPECT_EQ(system.getRenderTexture(), held.get());
    Message bare(Msg_Remove_Overlay_Light);
    // Carries the removal id but no texture, so the handler cannot take the id alone as proof that
    // there is one to compare.
    system.handleMessage(bare);
    EXPECT_EQ(system.getRenderTexture(), held.get());
    MsgOverlayLight remove(Msg_Remove_Overlay_Light, held);
    system.handleMessage(remove);
    EXPECT_EQ(system.getRenderTexture(), nullptr);
}

TEST_F(OverlayLights, CutsLightIntoTheDarkness)
{
    std::vector<std::uint8_t> glow;
    constexpr int Side = 32;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            float d = std::hypot(static_cast<float>(x) - Side / 2.0f, static_cast<float>(y) - Side / 2.0f);
            // Alpha falls from 255 at the centre to 0 at 16 pixels: a distance of 8 gives 0.5 *
            // 255, cut to 127. In the corners the distance is over 16, and the clamp keeps a
            // negative value out of the unsigned cast.
            auto a = static_cast<std::uint8_t>(std::max(0.0f, 1 - d / (Side / 2.0f)) * 255);
            glow.insert(glow.end(), {255, 220, 140, a});
        }
    }
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithPixels(glow.data(), Side, Side, false);
    eng::RefPtr<eng::Node> parents[2];
    eng::Sprite* lamp = eng::Sprite::createWithTexture(texture);
    light({40, 64}, lamp, 1, parents[0]);
    eng::Sprite* gone = eng::Sprite::createWithTexture(texture);
    OverlayLightSourceComponent* released = light({100, 64}, gone, 1, parents[1]);
    // Only the component goes; the sprite stays under its parent, so its absence from the overlay
    // is due to the missing component. The pointer must not be used after this.
    Entity::removeComponent(released->getEntityId(), released->getComponentId());

    eng::RefPtr<eng::RenderTexture> overlay = eng::RenderTexture::create(128, 128);
    // Red clears to about 0.05 * 255 = 13, which is why a value under 30 means darkness below.
    overlay->setClearColor({0.05f, 0.03f, 0.12f, 1});
    OverlayLightingSystem system;
    MsgOverlayLight set(Msg_Set_Overlay_Light, overlay);
    system.handleMessage(set);
    system.applyLights();
    EXPECT_EQ(lamp->getPosition(), (eng::Vec2 {0, 0}));
    auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    // Lets a person look at the result; the checks themselves use the pixels read back from the
    // texture.
    overlay->saveToFile((folder / "lighting.png").string());
    std::vector<std::uint8_t> pixels = overlay->readPixels();
    // Four bytes a pixel with red first: (40, 64) is at (64 * 128 + 40) * 4 = 32928.
    auto red = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * 128 + x) * 4)]; };
    EXPECT_GT(red(40, 64), 200);
    EXPECT_LT(red(100, 64), 30) << "a released light is not drawn";
}

// A light hung deep in its entity's tree, as a head-lamp in the hero's, is drawn where it shows
// through its parents.
TEST_F(OverlayLights, ALightInsideItsEntitysTreeIsDrawnAtItsPlaceOnce)
{
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithPixels(white.data(), 8, 8, false);
    eng::RefPtr<eng::Node> parent;
    eng::Sprite* lamp = eng::Sprite::createWithTexture(texture);
    lamp->setPosition({10, 5});
    OverlayLightSourceComponent* source = light({40, 64}, lamp, 1, parent);
    eng::Node* entity = Entity::getTransform(source->getEntityId())->getNode();
    // Unlike in the other tests, the light's parent now belongs to the entity's own tree, so the
    // entity's position already reaches the light through its parents.
    entity->addChild(parent.get());
    parent->setPosition({20, 30});

    eng::RefPtr<eng::RenderTexture> overlay = eng::RenderTexture::create(128, 128);
    overlay->setClearColor({0, 0, 0, 1});
    OverlayLightingSystem system;
    MsgOverlayLight set(Msg_Set_Overlay_Light, overlay);
    system.handleMessage(set);
    system.applyLights();
    EXPECT_EQ(lamp->getPosition(), (eng::Vec2 {10, 5}));
    std::vector<std::uint8_t> pixels = overlay->readPixels();
    auto red = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * 128 + x) * 4)]; };
    // The lamp shows at (70, 99). Adding the parent's (20, 30) a second time would centre it at
    // (90, 129), and an 8 pixel square there leaves this pixel black.
    EXPECT_GT(red(40 + 20 + 10, 64 + 30 + 5), 200) << "where it shows, not moved through its parents again";
}

} // namespace
} // namespace kz2
