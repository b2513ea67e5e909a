/*
 * Plays the leaves' shake on a landing and, when an egg is hidden there, releases and counts it.
 * Two timelines run on the same node: land() starts both, and a frame event of the egg's timeline
 * leads back to collectEgg(), which raises the stored total, posts banners and may send gold. The
 * egg kind has to be set before awake(), which picks the scenes by it.
 */
#include "Components/Platforms/BunnyLeavesPlatform.h"

#include "Base/Report.h"
#include "Components/Boosters/PlushAndEgg.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Resources/SceneFileCache.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/LiveNotifications.h"

#include <fmt/format.h>

#include <array>

namespace kz2 {
namespace {

constexpr const char* EggScenePattern = "bunnyEGG_0{}";
constexpr const char* GoldEggIcon = "bunny/eggs/egg-gold.png";
constexpr const char* EggText = "+1";
constexpr const char* TotalText = "eggs {}";
constexpr const char* CollectSound = "collect2";
constexpr std::uint64_t BannerId = 0;
constexpr int EggsPerTotalBanner = 5;
constexpr int EggsPerGold = 10;
constexpr std::int32_t GoldPerTenEggs = 1;

// The icons of the kinds 1 to 6: the painted eggs are not drawn in the kinds' order.
constexpr std::array<const char*, 6> EggIcons {"bunny/eggs/egg-0.png", "bunny/eggs/egg-4.png",
    "bunny/eggs/egg-1.png", "bunny/eggs/egg-2.png", "bunny/eggs/egg-3.png", "bunny/eggs/egg-5.png"};

bool isEggKind(BunnyEggType type)
{
    // The enum can hold any 32-bit value, so both ends are checked before a kind is used as an
    // index.
    return type >= BunnyEggType::First && type <= BunnyEggType::Last;
}

// A timeline of the scene run on the node, stopped; null (the missing file reported by the cache)
// when the scene has none.
eng::RefPtr<eng::Timeline> timelineOn(eng::Node* root, const std::string& sceneName)
{
    eng::RefPtr<eng::Timeline> timeline = SceneFileCache::getInstance().createTimeline(sceneName);
    if (!timeline) {
        eng::reportfOnce("{}: no timeline for the bunny leaves", sceneName);
        return nullptr;
    }
    if (root) {
        root->runAction(timeline.get());
    }
    return timeline;
}

} // namespace

const char* bunnyEggIcon(BunnyEggType type)
{
    // Kinds start at 1 and the array at 0: kind 2 reads index 1, which is egg-4.png.
    return isEggKind(type) ? EggIcons[static_cast<std::size_t>(type) - 1] : EggIcons[0];
}

std::string bunnyEggScene(BunnyEggType type)
{
    // Kind 3 gives "bunnyEGG_03". The range is not checked here; awake() skips None before
    // calling.
    return fmt::format(EggScenePattern, static_cast<std::int32_t>(type));
}

EggReward eggReward(int collected)
{
    // An total of 15 brings only the banner, 20 brings banner and gold. Zero would bring both, so
    // the caller adds the new egg first.
    return {collected % EggsPerTotalBanner == 0, collected % EggsPerGold == 0};
}

void BunnyLeavesPlatformBehaviorComponent::awake()
{
    eng::Node* root = entityNode(_owner);
    if (_eggType != BunnyEggType::None) {
        _eggTimeline = timelineOn(root, bunnyEggScene(_eggType));
        if (_eggTimeline) {
            // Any frame event of the egg's scene collects it, whatever the event's name. The
            // callback holds the id instead of this, so an event arriving after the component is
            // gone resolves to nothing.
            _eggTimeline->setFrameEventCallFunc([id = _id](const eng::FrameEvent&, eng::Node*) {
                if (auto* leaves = dynamic_cast<BunnyLeavesPlatformBehaviorComponent*>(id.resolve())) {
                    leaves->collectEgg();
                }
            });
        }
        _leavesTimeline = timelineOn(root, LeavesWithEggScene);
    } else {
        _leavesTimeline = timelineOn(root, LeavesScene);
    }
}

void BunnyLeavesPlatformBehaviorComponent::destruct()
{
    if (_eggTimeline) {
        // The node may still be running the timeline after this reference is dropped, so the
        // callback is removed first.
        _eggTimeline->clearFrameEventCallFunc();
    }
    _eggTimeline = nullptr;
    _leavesTimeline = nullptr;
}

void BunnyLeavesPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        land();
    }
}

void BunnyLeavesPlatformBehaviorComponent::land()
{
    // Landings while the leaves still shake change nothing, not even a sound.
    if (_leavesTimeline && _leavesTimeline->isPlaying()) {
        return;
    }
    // A missing clip is only reported; the sound and the egg still follow.
    if (_leavesTimeline && !_leavesTimeline->play(ShakeClip, false)) {
        eng::reportfOnce("{}: no clip \"{}\"", _leavesTimeline->getSource(), ShakeClip);
    }
    playSoundFile(ShakeSound);
    if (_eggTimeline && !_eggReleased) {
        // Later landings shake the leaves again but never restart the egg's animation.
        _eggReleased = true;
        _eggTimeline->gotoFrameAndPlay(EggPopFrame, false);
    }
}

void BunnyLeavesPlatformBehaviorComponent::collectEgg()
{
    if (_eggCollected) {
        return;
    }
    _eggCollected = true;
    UserSettings& settings = UserSettings::getInstance();
    // The total is shared through the settings and includes this egg, so the tenth egg posts its
    // own banner, then "eggs 10", and then adds one gold.
    const int collected = settings.getIntegerForKey(EasterEggComponent::CounterKey, 0) + 1;
    settings.setIntegerForKey(EasterEggComponent::CounterKey, collected);
    postLiveNotification(bunnyEggIcon(_eggType), EggText, CollectSound, BannerId);
    const EggReward reward = eggReward(collected);
    if (reward.totalBanner) {
        postLiveNotification(GoldEggIcon, fmt::format(TotalText, collected), CollectSound, BannerId);
    }
    if (reward.gold) {
        MsgWithInt gold(Msg_Add_Gold, GoldPerTenEggs);
        sendMessage(gold);
    }
}

} // namespace kz2
