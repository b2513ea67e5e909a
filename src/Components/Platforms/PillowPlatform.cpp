/*
 * Builds one squash animation in awake and runs a copy of it on the sprite at a landing. The tag
 * on the running copy is the only record that a squash is under way, and while it is found further
 * landings do nothing, not even sound. A landing without a stored animation still plays its sound.
 */
#include "Components/Platforms/PillowPlatform.h"

#include "Actions/Animate.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Message.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"

#include <fmt/format.h>

#include <vector>

namespace kz2 {
namespace {

constexpr int FirstSquashFrame = 2; // 01 is the resting frame the recipe shows
constexpr float SquashFrameSeconds = 1.0f / 60.0f;
constexpr const char* pillowPlatformAudio[]
    = {"platform/pl_pillow_1", "platform/pl_pillow_2", "platform/pl_pillow_3"};

} // namespace

void PillowPlatformComponent::awake()
{
    std::vector<eng::SpriteFrame*> frames;
    for (int number = FirstSquashFrame; number <= _frameCount; ++number) {
        const std::string name = fmt::format("{}{:02d}.png", _framePrefix, number);
        // A frame the theme lacks is skipped, which shortens the squash; all 23, from 02 to 24,
        // last about 0.38 s.
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            frames.push_back(frame);
        }
    }
    _animate = eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, SquashFrameSeconds));
}

void PillowPlatformComponent::destruct()
{
    _animate = nullptr;
}

void PillowPlatformComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On) {
        return;
    }
    eng::Sprite* sprite = entitySprite(_owner);
    if (sprite == nullptr || sprite->getActionByTag(pillowAnimationTag) != nullptr) {
        return;
    }
    if (_animate) {
        // The stored animation serves only as a template; the copy needs the tag, or the check
        // above would not find it and squashes would pile up.
        eng::Action* squash = _animate->clone();
        squash->setTag(pillowAnimationTag);
        sprite->runAction(squash);
    }
    const int last = static_cast<int>(std::size(pillowPlatformAudio)) - 1;
    playSoundFile(resourceHelper::getAudioFile(pillowPlatformAudio[eng::randomInt(0, last)]));
}

} // namespace kz2
