#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <string>
#include <vector>

namespace kz2 {

// The switch sound that spikes platforms play next: they take turns through the six, shared by all.
class SpikesSoundCycle {
public:
    static const std::string& next();
    static void reset();
};

// A platform with a row of spikes, raised or lowered. Landing on lowered spikes is safe and toggles
// the spikes of every spikes platform of the same designed scene; landing on raised ones knocks the
// hero out.
class SpikesPlatformBehaviorComponent
    : public ComponentType<SpikesPlatformBehaviorComponent, "SpikesPlatformBehaviorComponent"> {
public:
    static constexpr int SwitchTag = 50001;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void setPlatformColor(eng::Color3B color);
    void setSpikesEnabled(bool raised);
    void setSpikesSprite(eng::Node* spikes);
    void setSpikesSprites(const std::vector<eng::Node*>& spikes);
    void adjustSpikesPosition();
    void setSpikesBlinking(bool on);
    void switchSpikes();
    bool spikesUp() const { return _spikesUp; }

private:
    bool isSwitching() const;
    void releaseSpikes();
    void blink();

    bool _spikesUp = false;
    std::vector<eng::RefPtr<eng::Node>> _spikesNodes;
    eng::RefPtr<eng::Node> _platformSprite;
};

} // namespace kz2
