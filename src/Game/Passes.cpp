#include "Core/System.h"

// Rows join these tables as their component types arrive, each at the place its dependencies give:
// input before jumps, the hero's state before rivals, projectiles, boosters, monsters and platforms,
// collectibles and the distance checks (the tutorial camera keeper's among them) last.
namespace kz2 {
namespace {

using PlayPass = Pass<>;

using MenuPass = Pass<>;

using ScrollPass = Pass<>;

} // namespace

void System::performComponentBehaviors()
{
    PlayPass::run();
}

void System::performComponentStaticBehaviors()
{
    MenuPass::run();
}

void System::performMoveWithOffsetForAllComponents(float offset)
{
    ScrollPass::run(offset);
}

} // namespace kz2
