/*
 * Answers each landing message with a splash on the platform, mud on the hero and a random sound.
 * The three effects are independent: a missing platform root or hero drops only its own effect,
 * and the sound is still requested. The component keeps no state between landings.
 */
#include "Components/Platforms/MuddyPlatform.h"

#include "Actions/Animate.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "EngineExt/NodeHelpers.h"

#include "Base/Random.h"

namespace kz2 {
namespace {

constexpr const char* SplashPattern = "platforms/mud-splash/mud_splash_{:02d}.png";
constexpr const char* SplashFirstFrame = "platforms/mud-splash/mud_splash_01.png";
// Also the number of the last frame, because the names count from 01; 19 frames at 0.01667 s last
// about 0.32 s.
constexpr int SplashFrames = 19;
constexpr float SplashFrameSeconds = 0.01667f; // one frame a display frame
constexpr eng::Vec2 SplashPlace {60, 36}; // points in the platform's node: the middle of its top
constexpr int SplashZOrder = 100;

// Mud on the hero's side view and on its shooting view, six frames each.
struct SuitSpatter {
    const char* pattern;
    // Must stay the pattern with 0 filled in, since the animation starts from that frame number.
    const char* firstFrame;
    const char* attachments;
};
constexpr SuitSpatter SuitSpatters[] {
    {"mudsuit/mud-kz_0{}.png", "mudsuit/mud-kz_00.png", heroNodes::LeftAttachments},
    {"mudsuit/mud-kz_puca_0{}.png", "mudsuit/mud-kz_puca_00.png", heroNodes::PucaAttachments},
};
constexpr int SuitLastFrame = 5; // frames 0 to 5
// With six frames the mud runs for 0.6 s.
constexpr float SuitFrameSeconds = 0.1f;

void spatterHero()
{
    eng::Node* heroRoot = getEntityRootNode(Globals::getPlayerEntityId());
    if (!heroRoot) {
        return;
    }
    for (const SuitSpatter& spatter : SuitSpatters) {
        // A figure without the view leaves that view clean.
        if (eng::Node* attachments = findFirstNodeWithName(spatter.attachments, heroRoot)) {
            const eng::Animate* mud
                = themedAnimationOnce(spatter.pattern, 0, SuitLastFrame, SuitFrameSeconds);
            playSplashOnce(attachments, spatter.firstFrame, *mud, {0, 0}, 0);
        }
    }
}

} // namespace

void MuddyPlatformComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On) {
        return;
    }
    splashPlatform();
    spatterHero();
    // The upper limit is the last valid index, 2 for three sounds, and follows the array's size,
    // so adding a sound needs no change here.
    const auto pick
        = static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(muddyPlatformAudio.size()) - 1));
    playSoundNamed(muddyPlatformAudio[pick]);
}

void MuddyPlatformComponent::splashPlatform() const
{
    if (eng::Node* root = getEntityRootNode(_owner)) {
        const eng::Animate* splash = themedAnimationOnce(SplashPattern, 1, SplashFrames, SplashFrameSeconds);
        playSplashOnce(root, SplashFirstFrame, *splash, SplashPlace, SplashZOrder);
    }
}

} // namespace kz2
