/*
 * Passes the command line to launch and returns its result.
 */
#include "Launch.h"

#include <span>

int main(int argc, char** argv)
{
    return kz2::desktop::launch(std::span<char*>(argv, static_cast<std::size_t>(argc)));
}
