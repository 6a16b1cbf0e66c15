// Size-class chunk allocator behind Component's operator new.
#include "platform/engine/ComponentPool.h"

#include <array>
#include <mutex>
#include <new>

namespace vg {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Maps a byte size to one of 32 classes, each with its own free list and a cursor into its current
// chunk, all guarded by one mutex. Free must be given the size that Allocate got, since the size
// alone decides which list, or the heap, a block belongs to.
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // up to 512 bytes; larger components use the heap
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::align_val_t kAlign{64};

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::byte* cursor = nullptr;
  std::byte* end = nullptr;
};

struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
};

// Never destroyed: components of static objects may be freed during exit.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

// Rounds up to whole granules and counts from zero: 16 bytes give 0, 17 give 1, 512 give 31. Size
// 0 wraps round to a huge class and so goes to the heap.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (!kPooled || cls >= kClasses) return ::operator new(size);
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  SizeClass& sc = pool.classes[cls];
  if (FreeBlock* b = sc.free) {
    sc.free = b->next;
    return b;
  }
  const std::size_t block = (cls + 1) * kGranule;
  // Blocks of 48 bytes fit 1365 times; the last 16 bytes stay unused when the next chunk starts.
  if (sc.cursor == nullptr || static_cast<std::size_t>(sc.end - sc.cursor) < block) {
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes, kAlign));
    sc.cursor = chunk;
    sc.end = chunk + kChunkBytes;
  }
  void* out = sc.cursor;
  sc.cursor += block;
  return out;
}

void ComponentPool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t cls = ClassOf(size);
  if (!kPooled || cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  auto* b = static_cast<FreeBlock*>(p);
  // The link lives inside the freed block, so a granule must hold a pointer.
  b->next = pool.classes[cls].free;
  pool.classes[cls].free = b;
}

}  // namespace vg
