#pragma once

#include "Effects/Effects.h"

#include <cstdint>

namespace kz2 {

// The race world: some climb after it comes in it places a start course above the screen, races
// start when the hero lands on the course's checkered platforms, and a finish course comes a set
// climb later. Rivals start, finish and stop on its messages. It keeps no type id of its own.
class RunnerEffects : public Effects {
public:
    static constexpr const char* ThemeKey = "runner";
    static constexpr const char* StartScene = "runnerstart";
    static constexpr const char* FinishScene = "runnerfinish";
    static constexpr float FinishClimb = 2000.0f; // points from the start line to the finish course

    enum class Race : std::int32_t {
        Idle = 0,
        CountingToStart = 1,
        StartScheduled = 2,
        Racing = 3,
        FinishScheduled = 4,
    };

    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;

    Race race() const { return _race; }
    float startDistance() const { return _startDistance; }
    float finishDistance() const { return _finishDistance; }

private:
    void countToNextStart();
    void schedule(const char* sceneName, Race next);
    void lineReached();
    // Notes when the generator starts to lay out the scene that was forced for the course.
    void noteSceneStarted(Message& message);
    void askForCourse() const;
    // Whether the course that was placed has gone below the screen with no landing on it.
    bool coursePassed();
    void watchCourse();

    Race _race = Race::Idle;
    float _finishDistance = 0.0f; // points of climb
    float _startDistance = 0.0f; // points of climb
    bool _courseSeen = false;
    bool _coursePlaced = false; // the generator has taken the course's scene and lays it out
    std::int32_t _scheduledScene = -1; // the prebuilt scene's index that it forced last
};

static_assert(RunnerEffects::TypeId == Effects::TypeId);

} // namespace kz2
