/*
 * Builds the three diver sea urchins from one shared recipe driven by a table of looks. The
 * host-taking functions pick a look and call createUrchin, which assembles the sprite, behaviours,
 * health and body, then sets the urchin on the host's sprite. The platform variants pass one of
 * those functions to onStaticPlatform, which makes the host first and answers the platform instead
 * of the urchin. addDiverRows registers these variants with the entity factory.
 */
#include "Recipes/DiverRecipes.h"

#include "Base/Random.h"
#include "Components/Monsters/StompReactions.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Resources/ThemedFrames.h"
#include "kz2/ShapeNames.h"

#include <initializer_list>

namespace kz2 {
namespace {

constexpr float UrchinFrameSeconds = 0.1f;
constexpr unsigned UrchinLoops = 100000000;
// Bottom centre, so an urchin's position is the middle of its lower edge; placeAlongTop and the
// depth sum both count on that.
constexpr eng::Vec2 SittingAnchor {0.5f, 0.0f};
constexpr float EdgeMargin = 10.0f; // points kept free at each end of the host's top

// What differs between the urchins. The numbers in frames fill the {} of pattern, in playing
// order.
struct UrchinLook {
    std::int32_t type;
    const char* firstFrame;
    const char* pattern;
    std::initializer_list<int> frames;
    std::uint64_t head;
    float depth; // points below the host sprite's top
};

const UrchinLook BlueUrchin {EntityType::DiverUrchinBlueMonster, "monsters/urchins/blue/1.png",
    "monsters/urchins/blue/{}.png", {1, 2, 3, 4, 5}, shapes::urchinBlueHead, 10};
const UrchinLook PeachUrchin {EntityType::DiverUrchinPeachMonster, "monsters/urchins/peach/1.png",
    "monsters/urchins/peach/{}.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, shapes::urchinPeachHead, 10};
const UrchinLook RedUrchin {EntityType::DiverUrchinRedMonster, "monsters/urchins/red/1.png",
    "monsters/urchins/red/{}.png", {1, 2, 3, 4, 5}, shapes::urchinRedHead, 9};

// A host narrower than the urchin and its margins turns the range around rather than failing.
float placeAlongTop(float hostWidth, float urchinWidth)
{
    // The two limits for the urchin's centre. A host 120 wide with an urchin 40 wide gives 30 to
    // 90; a host 50 wide gives 30 and 20, and the result still falls between them.
    const float low = urchinWidth / 2 + EdgeMargin;
    const float high = hostWidth - urchinWidth / 2 - EdgeMargin;
    return low + eng::randomReal(0, 1) * (high - low);
}

EntityId createUrchin(EntityId host, const UrchinLook& look)
{
    Recipe urchin(look.type, EntityClass::Monster, EntityLayer::Monsters);
    urchin.themedSprite(look.firstFrame);
    eng::Sprite* sprite = urchin.sprite();
    if (sprite) {
        sprite->setAnchorPoint(SittingAnchor);
        runFrameLoop(sprite, themedFrameSeries(look.pattern, look.frames), UrchinFrameSeconds, UrchinLoops);
    }
    urchin.visibilityFromShape(shapes::urchinVisibility);
    urchin.attach<HeadBounceBehaviorComponent>();
    urchin.attach<AudioNearbyComponent>();
    monsterShotDamage(urchin);
    standardMonsterHealth(urchin, 1);
    urchin.monsterBody(look.head);

    // A host without a sprite component or node leaves the urchin built but unplaced, and its id
    // is still returned.
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* hostNode = hostSprite ? hostSprite->getNode() : nullptr;
    if (hostNode) {
        const eng::Size hostSize = hostNode->getContentSize();
        const float width = sprite ? sprite->getContentSize().width : 0;
        // A host 50 points high and a depth of 10 put the urchin's lower edge at 40, sunk 10
        // points into the platform's art.
        placeOnHostSprite(
            host, urchin.id(), {placeAlongTop(hostSize.width, width), hostSize.height - look.depth});
    }
    return urchin.id();
}

EntityId onStaticPlatform(EntityId (*createUrchinOn)(EntityId))
{
    const EntityId host = createStaticPlatform();
    createUrchinOn(host);
    return host;
}

} // namespace

EntityId createDiverUrchinBlueMonster(EntityId host)
{
    return createUrchin(host, BlueUrchin);
}

EntityId createDiverUrchinPeachMonster(EntityId host)
{
    return createUrchin(host, PeachUrchin);
}

EntityId createDiverUrchinRedMonster(EntityId host)
{
    return createUrchin(host, RedUrchin);
}

EntityId createDiverUrchinBlueMonsterOnStaticPlatform()
{
    return onStaticPlatform(createDiverUrchinBlueMonster);
}

EntityId createDiverUrchinPeachMonsterOnStaticPlatform()
{
    return onStaticPlatform(createDiverUrchinPeachMonster);
}

EntityId createDiverUrchinRedMonsterOnStaticPlatform()
{
    return onStaticPlatform(createDiverUrchinRedMonster);
}

// The registered functions take no arguments, hence the variants that bring their own host.
void addDiverRows()
{
    EntityFactory::addEntryToMap(
        "urblue", "diver/monsters/urchins/blue/1.png", createDiverUrchinBlueMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "urpeach", "diver/monsters/urchins/peach/1.png", createDiverUrchinPeachMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "urred", "diver/monsters/urchins/red/1.png", createDiverUrchinRedMonsterOnStaticPlatform);
}

} // namespace kz2
