#pragma once

#include <string>

namespace kz2 {

// Writes a minidump (the fault, the crashing thread's registers and stack, the loaded modules and
// the memory map) into `directory` when the process dies of a fatal signal, then lets the signal
// take its course. Everything the handler needs is allocated here, so the handler itself only
// makes system calls. A second call changes the directory.
bool installCrashHandler(const std::string& directory);

// Told the path of each dump written; prints it and answers whether the dump was written.
bool DumpCallback(const char* dumpPath, bool succeeded);

} // namespace kz2
