/*
 * Assembles the static platforms that do something to whoever lands on them: boost, air duct,
 * spikes and jaws. Each create function starts from startPlatform, adds the device's art as
 * children of the platform sprite, attaches the behaviour, and finishes with a visibility shape
 * and one or two static bodies. Where there are two, one is the platform top and the other the
 * device, so that the two can be touched separately. The air duct also builds a random propeller
 * animation, whose frame order comes from airDuctPropellerFrames.
 */
#include "Factory/PlatformRecipes.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Base/Random.h"
#include "Components/Platforms/AirDuctPlatform.h"
#include "Components/Platforms/BoostUpPlatform.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/SpikesPlatform.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipeParts.h"
#include "Factory/Recipe.h"
#include "Game/AnimationComponents.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {

using namespace platformparts;

namespace {

// The three chevrons, handed to the behaviour from the bottom up.
void addBoostArrows(Recipe& platform, BoostUpPlatformBehaviorComponent& boost)
{
    const eng::Sprite* host = platform.sprite();
    if (!host) {
        return;
    }
    const eng::Size size = host->getContentSize();
    constexpr float ArrowStep = 12; // points between the arrows
    constexpr const char* Arrows[] = {"platforms/boost-arrows/arrow-01.png",
        "platforms/boost-arrows/arrow-02.png", "platforms/boost-arrows/arrow-03.png"};
    constexpr int ArrowCount = std::size(Arrows);
    eng::Sprite* added[ArrowCount] = {};
    for (int i = 0; i < ArrowCount; ++i) {
        // The offsets for i = 0, 1 and 2 are +12, 0 and -12 points, so the first picture is the
        // highest and the last the lowest.
        const float y = size.height * Half + ArrowStep * static_cast<float>(1 - i);
        added[i] = platform.themedChild(Arrows[i], CentredAnchor, {size.width * Half, y});
    }
    // Running backwards over that order gives the behaviour the lowest arrow first. An arrow that
    // could not be made is skipped, so it may receive fewer than three.
    for (int i = ArrowCount - 1; i >= 0; --i) {
        if (added[i]) {
            boost.addArrow(added[i]);
        }
    }
}

void addAirDuctPropeller(Recipe& platform)
{
    constexpr eng::Vec2 PropellerPosition {0, 27}; // points in the platform sprite
    constexpr float PropellerFrameSeconds = 0.05f;
    constexpr unsigned PropellerLoops = 10000;
    eng::Sprite* propeller
        = platform.themedChild("platforms/propeller/01.png", LowerLeftAnchor, PropellerPosition);
    if (!propeller) {
        return;
    }
    std::vector<eng::SpriteFrame*> frames;
    // The order is drawn once for each platform, so two ducts side by side do not spin in step;
    // after that the same sequence repeats.
    for (int index : airDuctPropellerFrames(eng::randomInt)) {
        // The indices count from 0 and the files from 1: index 0 is "01.png" and index 3 is
        // "04.png".
        const std::string name = fmt::format("platforms/propeller/0{}.png", index + 1);
        // A frame that is not found is left out, which shortens the sequence but does not stop it.
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            frames.push_back(frame);
        }
    }
    if (!frames.empty()) {
        eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, PropellerFrameSeconds);
        // One pass has 120 to 147 frames, or 6 to 7.35 seconds, so 10000 passes last more than 16
        // hours.
        propeller->runAction(eng::Repeat::create(eng::Animate::create(animation), PropellerLoops));
    }
}

void addAirBubbles(Recipe& platform)
{
    constexpr float BubblesHeight = 160; // points above the platform sprite's base
    eng::Sprite* host = platform.sprite();
    eng::Node* bubbles = SceneFileCache::getInstance().createNode("airbubbles");
    // Both are needed: the bubbles hang on the sprite and take their horizontal place from its
    // width.
    if (host && bubbles) {
        bubbles->setPosition({host->getContentSize().width * Half, BubblesHeight});
        host->addChild(bubbles);
    }
}

} // namespace

// Strings together rounds of a spin and a short rest until there are at least 120 frames. The draw
// must keep to the bounds it is given: a negative rest would turn into a huge count in the cast,
// and draws of 0 would keep the loop from ending. With the lowest draws a round has 18 + 2 = 20
// frames and six rounds make 120; with the highest it has 28 and five rounds make 140.
std::vector<int> airDuctPropellerFrames(const std::function<int(int, int)>& drawInclusive)
{
    constexpr std::size_t MinimumFrames = 120;
    constexpr int ShortestSpin = 18, LongestSpin = 25; // frames
    constexpr int ShortestRest = 2, LongestRest = 3;
    constexpr int SpinFrames = 3; // frames 1 to 3 turn the blades; frame 0 is at rest
    std::vector<int> frames;
    do {
        const int spin = drawInclusive(ShortestSpin, LongestSpin);
        for (int i = 0; i < spin; ++i) {
            // The remainder steps through 1, 2, 3, 1 and so on, so the rest frame 0 does not occur
            // within a spin.
            frames.push_back(1 + i % SpinFrames);
        }
        const int rest = drawInclusive(ShortestRest, LongestRest);
        frames.insert(frames.end(), static_cast<std::size_t>(rest), 0);
    } while (frames.size() < MinimumFrames);
    return frames;
}

EntityId createStaticBoostUpPlatform()
{
    Recipe platform = startPlatform(EntityType::StaticBoostUpPlatform, "platforms/custom-platform.png");
    auto* boost = platform.attach<BoostUpPlatformBehaviorComponent>();
    // The behaviour has to be attached first, because the arrows are handed to it as they are
    // made.
    addBoostArrows(platform, *boost);
    platform.scrollable();
    landingFeel(platform);
    platform.attach<PlatformWiggleComponent>();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::boostUpPlatformShape, CollisionType::Static);
    return platform.id();
}

EntityId createStaticAirDuctPlatform()
{
    Recipe platform = startPlatform(EntityType::StaticAirDuctPlatform, "platforms/custom-platform.png");
    addAirDuctPropeller(platform);
    addAirBubbles(platform);
    auto* bubbles = platform.attach<PlayLoopAnimationComponent>();
    // This must be the scene name that addAirBubbles loads, so that the timeline fits the nodes it
    // animates.
    bubbles->timelineFileName = "airbubbles";
    bubbles->animationName = "animation0";
    platform.scrollable();
    platform.attach<AirDuctPlatformBehaviorComponent>();
    platform.attach<PlatformWiggleComponent>();
    platform.visibilityFromShape(shapes::airDuctShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    // The duct's shape serves twice, as its body and as the visibility box, so the entity counts
    // as visible over the whole column and not just the platform.
    platform.body(shapes::airDuctShape, CollisionType::Static);
    return platform.id();
}

EntityId createStaticSpikesPlatform()
{
    constexpr eng::Color3B SpikesTint {103, 180, 69};
    constexpr eng::Vec2 SideAnchor {0, 0.5f};
    Recipe platform = startPlatform(EntityType::StaticSpikesPlatform, "platforms/spikes-platform.png");
    if (eng::Sprite* sprite = platform.sprite()) {
        sprite->setColor(SpikesTint);
    }
    constexpr eng::Vec2 SpikesPlace {0, 28}, HolesPlace {0, 30}; // points in the platform sprite
    // The spikes rise between the holes behind them and the cut edge of the holes in front.
    constexpr int SpikesZ = -1, HolesZ = -2, HolesCutZ = 1;
    // Of the three pictures only the spikes are kept, since the behaviour works on them; the holes
    // stay where they are put. The spikes sit 2 points lower than the holes.
    eng::Sprite* spikes
        = platform.themedChild("platforms/spikes/spikes.png", SideAnchor, SpikesPlace, SpikesZ);
    platform.themedChild("platforms/spikes/holes.png", SideAnchor, HolesPlace, HolesZ);
    platform.themedChild("platforms/spikes/holes-cut.png", SideAnchor, HolesPlace, HolesCutZ);
    platform.scrollable();
    // The sprite is passed on even when it is null.
    platform.attach<SpikesPlatformBehaviorComponent>()->setSpikesSprite(spikes);
    platform.visibilityFromShape(shapes::spikesPlatformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::spikesShape, CollisionType::Static);
    return platform.id();
}

EntityId createStaticJawsTrapPlatform()
{
    constexpr eng::Vec2 TrapPosition {0, 30}; // points in the platform sprite
    Recipe platform = startPlatform(EntityType::StaticJawsTrapPlatform, "platforms/custom-platform.png");
    platform.themedChild("platforms/jawstrap/jawstrap-01.png", LowerLeftAnchor, TrapPosition);
    platform.scrollable();
    // The behaviour is not handed the trap's sprite, unlike the spikes above.
    platform.attach<JawsTrapPlatformBehaviorComponent>();
    platform.visibilityFromShape(shapes::jawsTrapPlatformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::jawsTrapShape, CollisionType::Static);
    return platform.id();
}

} // namespace kz2
