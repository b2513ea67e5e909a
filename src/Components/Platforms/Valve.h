#pragma once

#include "Core/Component.h"
#include "Platform/AudioManager.h"

namespace eng {
class Animate;
class Node;
} // namespace eng

namespace kz2 {

// The leaks of a pipe: the spray, round and round, and its last drops once the valve is shut; both
// from the themed frames.
eng::Animate* leakLoopAnimation();
eng::Animate* endLeakAnimation();

// A leaking pipe's valve. The first touch shuts it: the valve turns or flips, the leaks dribble out,
// the spray's hiss fades and every fifth valve shut pays a gold coin. The lever pipe shuts only when
// its lever is touched; the side and round pipes at any touch.
class ValveComponent : public ComponentType<ValveComponent, "ValveComponent"> {
public:
    static constexpr const char* LeftLeakName = "leftleakSprite";
    static constexpr const char* RightLeakName = "rightleakSprite";
    static constexpr const char* LeakName = "leakSprite";
    static constexpr const char* LeverName = "valveSprite";
    static constexpr const char* SideValveName = "valveSideSprite";
    static constexpr const char* RoundValveName = "valveRoundSprite";
    static constexpr int LeakLoopTag = 0; // the action tag of a leak's spray

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void closeLeverValve();
    void closeSideValve();
    void closeRoundValve();
    // The per-frame fade of the spray once the valve is shut.
    void reduceVolume();

    bool closed() const { return _closed; }
    AudioManager::SoundId leakSound() const { return _leakSoundId; }
    // Valves shut so far in this process, over every run.
    static int valvesClosed() { return _counterToReward; }

private:
    eng::Node* startClosing();
    // Runs the last drops on the named leaks; answers how many there were.
    int endLeaks(eng::Node* pipe, std::initializer_list<const char*> leaks);
    void finishClosing(const char* sound);
    static void processReward();

    bool _closed = false;
    bool _fadingOut = false;
    float _fadeTime = 0; // seconds since the fade began
    AudioManager::SoundId _leakSoundId = AudioManager::INVALID_SOUND_ID;

    static int _counterToReward;
};

} // namespace kz2
