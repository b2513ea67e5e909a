#include "Options.h"

#include <cstdio>
#include <span>

int main(int argc, char** argv)
{
    auto parsed
        = kz2::desktop::parseOptions(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    if (!parsed.run) {
        std::fputs(parsed.text.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return 0;
}
