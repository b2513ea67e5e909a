#pragma once

namespace kz2::bench {

// Allocations made by the whole program so far, counted by its replaced operator new.
long allocationCount();

} // namespace kz2::bench
