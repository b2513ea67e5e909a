#pragma once

// A private X display for checks that play the real program: Xvfb serves it, xdotool types on it and
// ImageMagick's import reads its screen back. Every program is started and stopped by its own pid.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kz2::testing {

// The first `name` on PATH, or empty.
inline std::filesystem::path findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return {};
}

// A program started in the background, stopped with SIGTERM (then SIGKILL) when it goes out of scope.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // `environment` entries ("NAME=value") replace or join this process's own. `output` takes stdout
    // and stderr when given; `workingFolder`, when given, is where it starts. Open descriptors that are
    // not close-on-exec are inherited.
    bool start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
        const std::filesystem::path& output = {}, const std::filesystem::path& workingFolder = {})
    {
        const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        std::vector<std::string> variables = environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string name = nameOf(*entry);
            const bool replaced = std::any_of(environment.begin(), environment.end(),
                [&](const std::string& given) { return nameOf(given) == name; });
            if (!replaced) {
                variables.emplace_back(*entry);
            }
        }
        std::vector<char*> argv = pointers(arguments);
        std::vector<char*> envp = pointers(variables);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        if (!workingFolder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        }
        const int failed = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            _pid = -1;
        }
        return _pid > 0;
    }

    bool running()
    {
        if (_pid <= 0) {
            return false;
        }
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            _status = status;
            return false;
        }
        return true;
    }

    // Asks the program to stop and waits up to `seconds`; its exit status, or nullopt when it had to be
    // killed.
    std::optional<int> stop(double seconds = 10)
    {
        if (!running()) {
            return exitCode();
        }
        ::kill(_pid, SIGTERM);
        constexpr int PollMicros = 20000;
        for (double waited = 0; waited < seconds; waited += PollMicros / 1e6) {
            if (!running()) {
                return exitCode();
            }
            ::usleep(PollMicros);
        }
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
        _status.reset();
        return std::nullopt;
    }

    pid_t pid() const { return _pid; }

    std::optional<int> exitCode() const
    {
        if (!_status || !WIFEXITED(*_status)) {
            return std::nullopt;
        }
        return WEXITSTATUS(*_status);
    }

private:
    static std::vector<char*> pointers(const std::vector<std::string>& words)
    {
        std::vector<char*> result;
        for (const std::string& word : words) {
            result.push_back(const_cast<char*>(word.c_str()));
        }
        result.push_back(nullptr);
        return result;
    }

    pid_t _pid = -1;
    std::optional<int> _status;
};

struct Rgb {
    std::uint8_t r, g, b;
};

// One picture of the screen, rows top to bottom.
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class XvfbDisplay {
public:
    static constexpr const char* Tools[] = {"Xvfb", "xdotool", "import"};

    // The tools that are not on PATH, space-separated; empty when all are there.
    static std::string missingTools()
    {
        std::string missing;
        for (const char* tool : Tools) {
            if (findProgram(tool).empty()) {
                missing += std::string(missing.empty() ? "" : " ") + tool;
            }
        }
        return missing;
    }

    // Starts a display of width x height pixels on a free number that Xvfb picks itself.
    bool start(int width, int height)
    {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            return false;
        }
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const bool started = _server.start({findProgram("Xvfb").string(), "-displayfd",
            std::to_string(pipe[1]), "-screen", "0", screen, "-nolisten", "tcp"});
        ::close(pipe[1]);
        std::string number;
        char c = 0;
        while (started && ::read(pipe[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(pipe[0]);
        if (number.empty()) {
            return false;
        }
        _name = ":" + number;
        _width = width;
        _height = height;
        return true;
    }

    const std::string& name() const { return _name; }
    std::string variable() const { return "DISPLAY=" + _name; }

    // Runs xdotool with `arguments` on this display and waits for it.
    bool xdotool(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> words {findProgram("xdotool").string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return runToEnd(words);
    }

    // The whole screen as it is now; empty when it could not be read.
    ScreenShot grab() const
    {
        const std::filesystem::path file
            = std::filesystem::temp_directory_path() / ("kz2-screen-" + std::to_string(::getpid()) + ".rgb");
        ScreenShot shot;
        if (!runToEnd(
                {findProgram("import").string(), "-window", "root", "-depth", "8", "rgb:" + file.string()})) {
            return shot;
        }
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (!in) {
            return shot;
        }
        shot.rgb.resize(static_cast<std::size_t>(_width) * _height * 3);
        const std::size_t read = std::fread(shot.rgb.data(), 1, shot.rgb.size(), in);
        std::fclose(in);
        std::filesystem::remove(file);
        if (read != shot.rgb.size()) {
            shot.rgb.clear();
            return shot;
        }
        shot.width = _width;
        shot.height = _height;
        return shot;
    }

private:
    bool runToEnd(const std::vector<std::string>& words) const
    {
        ChildProcess child;
        if (!child.start(words, {variable()})) {
            return false;
        }
        constexpr int PollMicros = 5000;
        constexpr int MostPolls = 2000; // ten seconds
        for (int i = 0; i < MostPolls && child.running(); ++i) {
            ::usleep(PollMicros);
        }
        return !child.running() && child.exitCode() == 0;
    }

    ChildProcess _server;
    std::string _name;
    int _width = 0;
    int _height = 0;
};

} // namespace kz2::testing
