#pragma once
// Heap allocations made so far by this benchmark program. A benchmark that
// links allocation_counter.cpp counts every allocation (malloc, calloc,
// realloc and the aligned forms, and operator new, which goes through them),
// so it can report what a steady frame allocates (the target is none: a
// frame that allocates pays for it in time and in fragmentation over a long
// drive).

#include <cstdint>

namespace tav::bench {

[[nodiscard]] std::uint64_t allocations_so_far();

} // namespace tav::bench
