#pragma once

#include "FramePacer.h"

#include <cstdio>
#include <memory>

namespace kz2::desktop {

// One line a frame, for measuring the real window: when the frame began, the time since the last
// one began, the wall and main-thread processor time of its work (the game's frame and the swap),
// how the frames were paced, and whether the frame was drawn and shown (1) or left the picture as
// it was (0). Written only when KZ2_FRAME_LOG names a file.
class FrameLog {
public:
    static constexpr const char* Variable = "KZ2_FRAME_LOG";

    // Null unless the variable names a file that could be opened.
    static std::unique_ptr<FrameLog> fromEnvironment();

    void frameBegins(FramePacer::Clock::time_point now);
    void frameDone(FramePacer::Clock::time_point now, FramePacer::Mode mode, bool drawn);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    explicit FrameLog(std::FILE* file);

    std::unique_ptr<std::FILE, Closer> _file;
    FramePacer::Clock::time_point _opened;
    FramePacer::Clock::time_point _began;
    FramePacer::Clock::time_point _previous;
    double _cpuAtBegin = 0; // seconds
    bool _first = true;
};

} // namespace kz2::desktop
