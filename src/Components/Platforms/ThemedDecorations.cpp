/*
 * Reacts to the hero touching scenery: palms rustle through a scene timeline, grass tufts run a
 * frame animation, and waypoints merely hide their picture. Palms fetch their timeline in awake
 * and drop the reference in destruct, so a contact outside that span finds none and does nothing.
 * Grass instead needs generateAnimation to have run before a touch shows anything. Palm and grass
 * contacts go through one filter, and a new reaction is refused while the previous one still
 * plays.
 */
#include "Components/Platforms/ThemedDecorations.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"

#include <fmt/format.h>

#include <vector>

namespace kz2 {
namespace {

constexpr const char* RustleSound = "audio-ogg/rustle.ogg";
constexpr const char* RustleClip = "rustle";
constexpr const char* CoconutsClip = "rustlewithcoco";
// The kind goes in twice and the frame number is padded to two digits: kind 2, frame 7 gives
// bunny-grass/grass-2/grass_2_animation0007.png.
constexpr const char* GrassFramePattern = "bunny-grass/grass-{}/grass_{}_animation00{:02d}.png";

// The seconds a frame and the frame count of each tuft kind, from kind 1 on.
struct GrassKind {
    float frameSeconds;
    int frames;
};
// With all frames present a wave lasts about 0.58 s for kind 1 (14 × 0.0417), 0.5 s for kind 2 and
// 0.4 s for kind 3.
constexpr GrassKind GrassKinds[] = {{0.0417f, 14}, {0.0333f, 15}, {0.0333f, 12}};
constexpr float UnknownGrassFrameSeconds = 0.1f;

bool isHeroContact(const Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    return collision && Entity::getIntegerProperty(collision->other, Key::Type) == EntityType::Player;
}

// The timeline that the palm's scene instance runs, else a new one of the scene run on it.
eng::Timeline* palmTimeline(EntityId palm, const char* sceneName)
{
    eng::Node* node = entityNode(palm);
    if (!node) {
        return nullptr;
    }
    // Reusing the tagged timeline keeps a second one from animating the same palm; a new one gets
    // the same tag below, so a later call can find it.
    if (auto* running = dynamic_cast<eng::Timeline*>(node->getActionByTag(timelineActionTag))) {
        return running;
    }
    eng::Timeline* timeline = SceneFileCache::getInstance().createTimeline(sceneName);
    if (timeline) {
        timeline->setTag(timelineActionTag);
        node->runAction(timeline);
    }
    return timeline;
}

// Plays the clip once from a standstill; false while a rustle still plays.
bool rustle(eng::Timeline* timeline, const char* clip)
{
    if (!timeline || timeline->isPlaying()) {
        return false;
    }
    timeline->gotoFrameAndPause(0);
    timeline->play(clip, false);
    playSoundFile(RustleSound);
    return true;
}

} // namespace

void CoconutPalmTreeAnimationComponent::awake()
{
    _timeline = palmTimeline(_owner, SceneName);
}

void CoconutPalmTreeAnimationComponent::destruct()
{
    _timeline = nullptr;
}

void CoconutPalmTreeAnimationComponent::handleMessage(Message& message)
{
    // isPlaying is tested before the draw because rustle would refuse a busy timeline, and a drop
    // would then be recorded without its clip having played.
    if (!isHeroContact(message) || _coconutsDropped || !_timeline || _timeline->isPlaying()) {
        return;
    }
    // Both ends of the draw count, so 40 of the 101 values (0 to 39) drop the coconuts, close to a
    // 40% chance per rustle.
    const bool drop = eng::randomInt(0, DropDraws) <= DropAtMost;
    rustle(_timeline.get(), drop ? CoconutsClip : RustleClip);
    _coconutsDropped = drop;
}

void DualPalmTreeAnimationComponent::awake()
{
    _timeline = palmTimeline(_owner, SceneName);
}

void DualPalmTreeAnimationComponent::destruct()
{
    _timeline = nullptr;
}

void DualPalmTreeAnimationComponent::handleMessage(Message& message)
{
    if (isHeroContact(message)) {
        rustle(_timeline.get(), RustleClip);
    }
}

void LandmarkComponent::awake()
{
    if (eng::Sprite* sprite = entitySprite(_owner)) {
        sprite->setVisible(false);
    }
}

void EasterGrassComponent::awake()
{
    _played = false;
}

void EasterGrassComponent::destruct()
{
    _animation = nullptr;
}

void EasterGrassComponent::generateAnimation(int kind)
{
    // Kinds count from 1, so kind 3 reads entry 2; a kind outside 1 to 3 gets zero frames, which
    // skips the loop.
    const bool known = kind >= 1 && kind <= static_cast<int>(std::size(GrassKinds));
    const GrassKind grass = known ? GrassKinds[kind - 1] : GrassKind {UnknownGrassFrameSeconds, 0};
    std::vector<eng::SpriteFrame*> frames;
    for (int n = 1; n <= grass.frames; ++n) {
        if (eng::SpriteFrame* frame
            = resourceHelper::getSpriteFrameForTheme(fmt::format(GrassFramePattern, kind, kind, n).c_str())) {
            frames.push_back(frame);
        }
    }
    _animation = eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, grass.frameSeconds));
}

void EasterGrassComponent::handleMessage(Message& message)
{
    eng::Sprite* sprite = entitySprite(_owner);
    if (!isHeroContact(message) || _played || !_animation || !sprite) {
        return;
    }
    sprite->runAction(eng::Sequence::create({_animation.get(),
        eng::CallFunc::create(componentCallback(*this, &EasterGrassComponent::animationEnded))}));
    // Stays true until the callback at the sequence's end clears it, so touches during a wave are
    // ignored rather than queued.
    _played = true;
}

} // namespace kz2
