// Delayed calls and routines. Delayed calls wait in a heap on their due time. Routines live
// in slots addressed by their id; the ones waiting on time sit in heaps on their wake-up
// time, so a frame touches only the routines that are due; each component links its own
// routines, so stopping them costs what it stops.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace vg {

class Scheduler {
 public:
  Scheduler(const Time& time, Log& log);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls: due ones run in due order; one scheduled while they run waits for the
  // next frame; one whose component was destroyed is dropped and logged by name.
  void ScheduleInvoke(Component& target, std::string_view name, std::function<void()> call, float seconds);
  void RunDueInvokes();
  std::size_t pendingInvokeCount() const { return invokes_.size(); }

  // Routines. Start runs the routine up to its first wait. Those due in a frame resume in
  // the order they were started; one started or resumed in a frame waits for the next.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(Component& owner);
  void StepRoutines();
  // Frees stopped routines, unless a routine is running (it may be one of them).
  void Sweep();
  std::size_t liveCount() const { return live_; }

 private:
  struct DelayedCall {
    double due;
    std::uint64_t seq;
    Ref<Component> target;
    std::string name;
    std::function<void()> call;
  };
  struct Slot {
    Routine::Handle handle;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;  // for unlinking from the owner's list
    std::uint64_t order = 0;        // start sequence
    std::uint32_t generation = 0;   // part of the id: a reused slot answers to new ids only
    std::uint32_t ticket = 0;       // bumped at each wait and at stop: older queue entries are stale
    std::int32_t prevOfOwner = -1, nextOfOwner = -1;
    WaitKind wait = WaitKind::Frame;
    double deadline = 0;
    std::int64_t frame = 0;  // frame in which it last ran
    bool live = false;       // started and not yet stopped
  };
  struct Wake {
    double deadline;
    std::uint64_t order;
    std::uint32_t slot, ticket;
  };

  void Resume(std::uint32_t slot);
  void Queue(std::uint32_t slot);
  void Kill(std::uint32_t slot);
  bool Current(const Wake& w) const;
  void PopDue(std::vector<Wake>& heap, double now, double slack);
  void DropStaleTimers();

  const Time& time_;
  Log& log_;

  std::vector<DelayedCall> invokes_;  // min-heap on (due, seq)
  std::uint64_t invokeSeq_ = 0;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> stopped_;  // to free at the next sweep
  std::vector<Wake> frameWaiters_, gameTimers_, realTimers_;  // the timers are min-heaps
  std::vector<Wake> due_, scratch_;
  std::uint64_t order_ = 0;
  std::size_t live_ = 0;
  int resuming_ = 0;
};

}  // namespace vg
