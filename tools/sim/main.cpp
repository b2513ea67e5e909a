/*
 * Hands the arguments and the allocation counter to runSim(), whose result becomes the exit code.
 */
#include "CountedAllocations.h"
#include "Sim.h"

int main(int argc, char** argv)
{
    return kz2::sim::runSim({argv, static_cast<std::size_t>(argc)}, &kz2::countedAllocations);
}
