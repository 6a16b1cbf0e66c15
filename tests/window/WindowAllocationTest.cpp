// Drawing a steady frame takes nothing from the heap: the menu and a track scene are drawn
// again and again with every C++ allocation counted. (Driver allocations go through malloc
// and are not counted: they are the GL implementation's own.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/window/WindowHost.h"
#include "support/GameHarness.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Every plain form of new and delete, so that each allocation is counted and each release
// matches its allocation (the aligned forms stay the runtime's, paired among themselves).
namespace {
void* Counted(std::size_t size) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
}  // namespace
void* operator new(std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vg::test {
namespace {

long AllocationsOfRedraws(WindowHost& window, int redraws) {
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < redraws; ++i) window.Redraw();
  gCounting = false;
  return gAllocations.load();
}

TEST(WindowAllocationTest, SteadyFramesDrawWithoutHeapAllocations) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
  GameHarness game;
  WindowSettings settings;
  settings.vsync = false;
  std::string whyNot;
  std::unique_ptr<WindowHost> window = WindowHost::Open(game.engine(), settings, whyNot);
  ASSERT_TRUE(window) << whyNot;
  for (const char* scene : {"UIScene", "trackview"}) {
    if (std::string(scene) != "UIScene") game.engine().LoadScene(scene);
    for (int i = 0; i < 10; ++i) window->Frame(1.0 / 60);  // warm: buffers sized, texts rendered
    EXPECT_EQ(AllocationsOfRedraws(*window, 30), 0) << scene;
  }
  EXPECT_EQ(window->glErrorCount(), 0);
}

}  // namespace
}  // namespace vg::test
