#pragma once

#include <filesystem>

namespace kz2::test {

// The folder of saves of this test process: fresh and empty when the process starts, removed when it
// ends. ctest runs every test in a process of its own, side by side, so no test reads or replaces
// another's saves. Scratch files that a test writes for itself belong here too.
const std::filesystem::path& ownDataFolder();

} // namespace kz2::test
