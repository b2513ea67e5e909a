#pragma once

namespace kz2 {

// The goals that the hero scores in a scene: each of the first few shows its count on a live
// notification, and the last of them earns gold a moment later.
class GoalCounter {
public:
    // The award's timer belongs to `timerTarget`, so that it goes with its owner.
    void goalScored(const void* timerTarget);

private:
    int _goalCount = 0;
};

} // namespace kz2
