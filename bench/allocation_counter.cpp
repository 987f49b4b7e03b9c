#include "allocation_counter.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// Every way onto the heap is counted where it lands: malloc and its kin,
// which operator new, the C++ library and Box2D's own allocator (b2Alloc)
// all reach. Counting operator new alone would miss what C code and the
// libraries allocate. glibc's own entry points do the work.
extern "C" {
void* __libc_malloc(std::size_t size);                          // NOLINT(bugprone-reserved-identifier)
void* __libc_calloc(std::size_t n, std::size_t size);           // NOLINT(bugprone-reserved-identifier)
void* __libc_realloc(void* p, std::size_t size);                // NOLINT(bugprone-reserved-identifier)
void* __libc_memalign(std::size_t alignment, std::size_t size); // NOLINT(bugprone-reserved-identifier)
void __libc_free(void* p);                                      // NOLINT(bugprone-reserved-identifier)
}

namespace {
// The heap is process-wide by nature, so its counter has to be too; it
// lives only in the benchmark programs that link this file.
std::atomic<std::uint64_t> allocations{0}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void count() { allocations.fetch_add(1, std::memory_order_relaxed); }
} // namespace

namespace tav::bench {
std::uint64_t allocations_so_far() { return allocations.load(std::memory_order_relaxed); }
} // namespace tav::bench

extern "C" {

void* malloc(std::size_t size) noexcept {
  count();
  return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) noexcept {
  count();
  return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) noexcept {
  count(); // a block that grows in place was still asked for
  return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
    return EINVAL;
  }
  count();
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) {
    return ENOMEM;
  }
  *out = p;
  return 0;
}

void free(void* p) noexcept { __libc_free(p); }

} // extern "C"
