#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Timeline/Timeline.h"

#include <memory>
#include <vector>

namespace eng {
class Node;
}

namespace kz2 {

// A mining cart full of coal on a ledge: when the hero climbs to within 950 points below it, the
// cart tips over and its coal pours out as loose physics rocks, made at fixed frames of its
// animation and let go six a frame. In the menu worlds it stands still, tipped.
class MinerCoalCartComponent : public ComponentType<MinerCoalCartComponent, "MinerCoalCartComponent"> {
public:
    static constexpr const char* SceneName = "miner_cart_withcoal_3";
    static constexpr const char* FirstLoadName = "coal_1";
    static constexpr const char* SecondLoadName = "coal_2";
    static constexpr const char* PlatformsName = "platforms";
    static constexpr const char* TipClip = "animation0";
    static constexpr const char* DropSound = "audio-ogg/object/ob_mining_cart_coal_drop.ogg";
    static constexpr float TipDistance = 950.0f; // points below the cart
    static constexpr int WaitingFrame = 100;
    static constexpr int MenuFrame = 105;
    static constexpr int TipStartFrame = 90;
    static constexpr int FirstLoadFrame = 175; // made from here
    static constexpr int FirstReleaseFrame = 178; // and let go from here
    static constexpr int SecondLoadAfterFrame = 178;
    static constexpr int SecondReleaseFrame = 182;
    static constexpr std::size_t RocksReleasedPerFrame = 6;

    void awake() override;
    void destruct() override;
    void performBehavior();
    void resetDirection();

    bool isInMenu() const { return getUserFlag() != 0; }
    eng::Timeline* getTimeline() const { return timeline.get(); }
    const std::vector<EntityId>* firstCoal() const { return _firstCoal.get(); }
    const std::vector<EntityId>* secondCoal() const { return _secondCoal.get(); }

    bool firstCoalDropped = false;
    bool secondCoalDropped = false;
    bool firstCoalReleased = false;
    bool secondCoalReleased = false;

private:
    void dropLoad(const char* loadName, std::vector<EntityId>& rocks);
    static bool releaseRocks(std::vector<EntityId>& rocks);

    eng::RefPtr<eng::Timeline> timeline;
    std::unique_ptr<std::vector<EntityId>> _firstCoal;
    std::unique_ptr<std::vector<EntityId>> _secondCoal;
};

} // namespace kz2
