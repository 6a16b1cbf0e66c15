// Memory for components. Components are allocated from chunks by size class, so that the
// ones created one after another sit next to each other and a frame's walk over them runs
// through memory in order instead of hopping across the heap. Freed blocks are reused by
// the next component of their class; chunks stay with the pool for the process's life.
// Under AddressSanitizer the pool hands out plain heap blocks, so use-after-free is caught.
#pragma once

#include <cstddef>

namespace vg {

class ComponentPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace vg
