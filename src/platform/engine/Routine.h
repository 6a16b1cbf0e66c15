// Resumable routines: C++ coroutines that the engine steps once per frame. A routine
// waits with `co_await WaitForSeconds{s}` (game time: stretches with the time scale and
// stands still at 0), `co_await WaitForSecondsRealtime{s}` (real time) or
// `co_await NextFrame{}`.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace vg {

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};

enum class WaitKind { None, Frame, GameTime, RealTime };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double amount = 0;  // duration when requested; the engine turns it into a deadline
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitForSeconds w) {
      wait = {WaitKind::GameTime, w.seconds};
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      wait = {WaitKind::RealTime, w.seconds};
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = {WaitKind::Frame, 0};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace vg
