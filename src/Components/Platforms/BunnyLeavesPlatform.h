#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <string>

namespace kz2 {

// The egg hidden under a clump of leaves: 0 is none, 1 to 6 the six painted kinds.
enum class BunnyEggType : std::int32_t { None = 0, First = 1, Last = 6 };

// The banner icon of an egg kind; an unknown kind shows the first kind's.
const char* bunnyEggIcon(BunnyEggType type);
// The editor scene of an egg kind ("bunnyEGG_01" .. "bunnyEGG_06").
std::string bunnyEggScene(BunnyEggType type);

// What one more collected egg brings, given the total with it.
struct EggReward {
    bool totalBanner = false;
    bool gold = false;
};
EggReward eggReward(int collected);

// A platform under a clump of leaves that shakes at each landing; the first landing on one that
// hides an egg pops the egg out, and the egg counts once its animation says it is taken.
class BunnyLeavesPlatformBehaviorComponent
    : public ComponentType<BunnyLeavesPlatformBehaviorComponent, "BunnyLeavesPlatformBehaviorComponent"> {
public:
    static constexpr const char* LeavesWithEggScene = "bunnyleaves_withegg";
    static constexpr const char* LeavesScene = "bunnyleaves_noegg";
    static constexpr const char* ShakeClip = "jumpimpact";
    static constexpr const char* ShakeSound = "audio-ogg/bunny-leaves.ogg";
    static constexpr int EggPopFrame = 4;

    void setEggType(BunnyEggType type) { _eggType = type; }
    BunnyEggType eggType() const { return _eggType; }
    bool eggReleased() const { return _eggReleased; }
    eng::Timeline* leavesTimeline() const { return _leavesTimeline.get(); }
    eng::Timeline* eggTimeline() const { return _eggTimeline.get(); }

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

private:
    void land();
    void collectEgg();

    eng::RefPtr<eng::Timeline> _leavesTimeline;
    eng::RefPtr<eng::Timeline> _eggTimeline;
    bool _eggReleased = false;
    // An egg pays once, however many frame events its scene raises.
    bool _eggCollected = false;
    BunnyEggType _eggType = BunnyEggType::None;
};

} // namespace kz2
