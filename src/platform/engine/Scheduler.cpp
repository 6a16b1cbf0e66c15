// Delayed calls and routines against game time, real time and frames.
#include "platform/engine/Scheduler.h"

#include <algorithm>

namespace vg {
namespace {
// Runs delayed calls and coroutines from queues, with equal due times settled by scheduling or
// start order. Start takes a slot, links it to its owner and runs the routine to its first wait;
// Resume reads that wait and Queue files a ticketed entry for it. StepRoutines gathers the due
// entries and resumes them in start order. Stopping a routine marks its slot dead and outdates its
// ticket, and Sweep destroys the coroutine later. The comparisons ask for "later" because a
// standard heap keeps its greatest element in front, which here must be the earliest.
bool LaterCall(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
bool LaterWake(const auto& a, const auto& b) {
  return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
}
bool EarlierStart(const auto& a, const auto& b) { return a.order < b.order; }

// Adding 1 to the slot keeps the low half from being zero, which Stop rejects: slot 2 in
// generation 1 gives 2^32 + 3.
std::uint64_t MakeId(std::uint32_t slot, std::uint32_t generation) {
  return static_cast<std::uint64_t>(generation) << 32 | (static_cast<std::uint64_t>(slot) + 1);
}
}  // namespace

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}

Scheduler::~Scheduler() {
  for (Slot& s : slots_)
    if (s.handle) s.handle.destroy();
}

// ---- delayed calls ---------------------------------------------------------

void Scheduler::ScheduleInvoke(Component& target, std::string_view name, std::function<void()> call,
                               float seconds) {
  invokes_.push_back({time_.time + std::max(0.0f, seconds), invokeSeq_++, Ref<Component>(target),
                      std::string(name), std::move(call)});
  std::push_heap(invokes_.begin(), invokes_.end(), [](const auto& a, const auto& b) { return LaterCall(a, b); });
}

void Scheduler::RunDueInvokes() {
  const std::uint64_t limit = invokeSeq_;  // calls scheduled now wait for the next frame
  const auto later = [](const auto& a, const auto& b) { return LaterCall(a, b); };
  // A call scheduled without delay by a running one is due at once but has seq >= limit. Ties go
  // to the lower seq, so it reaches the front after the older due calls and stopping there skips
  // none.
  while (!invokes_.empty() && invokes_.front().due <= time_.time && invokes_.front().seq < limit) {
    std::pop_heap(invokes_.begin(), invokes_.end(), later);
    // Taken off the heap before it runs, since it may schedule more calls and reorder the heap.
    DelayedCall call = std::move(invokes_.back());
    invokes_.pop_back();
    if (call.target)
      call.call();
    else
      log_.Info("Delayed call '" + call.name + "' dropped: its component was destroyed");
  }
}

// ---- routines --------------------------------------------------------------

RoutineId Scheduler::Start(Component& owner, Routine routine) {
  if (!routine) return {};
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.handle = routine.Release();
  s.owner = Ref<Component>(owner);
  s.ownerRaw = &owner;
  s.order = ++order_;
  s.live = true;
  s.wait = WaitKind::Frame;
  s.frame = time_.frameCount;
  // Link first in the owner's list.
  s.prevOfOwner = -1;
  s.nextOfOwner = owner.firstRoutine_;
  if (owner.firstRoutine_ >= 0) slots_[static_cast<std::size_t>(owner.firstRoutine_)].prevOfOwner = static_cast<std::int32_t>(index);
  owner.firstRoutine_ = static_cast<std::int32_t>(index);
  ++live_;
  // Built before Resume, which may grow slots_ and leave s dangling. The routine may even finish
  // in there; Stop on the returned id then does nothing.
  const RoutineId id{MakeId(index, s.generation)};
  Resume(index);
  return id;
}

void Scheduler::Resume(std::uint32_t index) {
  const Routine::Handle h = slots_[index].handle;
  ++resuming_;
  h.resume();
  --resuming_;
  Slot& s = slots_[index];  // the slots may have grown meanwhile
  if (!s.live) return;      // stopped itself while running
  if (h.done()) {
    Kill(index);
    return;
  }
  const RoutineWait w = h.promise().wait;
  s.wait = w.kind == WaitKind::None ? WaitKind::Frame : w.kind;
  s.frame = time_.frameCount;
  s.deadline = w.kind == WaitKind::GameTime   ? time_.time + w.amount
               : w.kind == WaitKind::RealTime ? time_.realtimeSinceStartup + w.amount
                                              : 0;
  Queue(index);
}

void Scheduler::Queue(std::uint32_t index) {
  Slot& s = slots_[index];
  // The new ticket outdates earlier entries for the slot, so at most one entry counts as current.
  const Wake w{s.deadline, s.order, index, ++s.ticket};
  const auto later = [](const Wake& a, const Wake& b) { return LaterWake(a, b); };
  switch (s.wait) {
    case WaitKind::GameTime:
      gameTimers_.push_back(w);
      std::push_heap(gameTimers_.begin(), gameTimers_.end(), later);
      break;
    case WaitKind::RealTime:
      realTimers_.push_back(w);
      std::push_heap(realTimers_.begin(), realTimers_.end(), later);
      break;
    default: frameWaiters_.push_back(w); break;
  }
}

bool Scheduler::Current(const Wake& w) const {
  const Slot& s = slots_[w.slot];
  return s.live && s.ticket == w.ticket;
}

void Scheduler::Kill(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  s.live = false;
  // Queued entries are not searched for: the changed ticket makes Current reject them. The handle
  // is left for Sweep, since the routine may be stopping itself.
  ++s.ticket;
  --live_;
  // Unlink from the owner's list; the owner is alive whenever it still links the slot.
  if (s.prevOfOwner >= 0)
    slots_[static_cast<std::size_t>(s.prevOfOwner)].nextOfOwner = s.nextOfOwner;
  else if (s.owner && s.ownerRaw->firstRoutine_ == static_cast<std::int32_t>(index))
    s.ownerRaw->firstRoutine_ = s.nextOfOwner;
  if (s.nextOfOwner >= 0) slots_[static_cast<std::size_t>(s.nextOfOwner)].prevOfOwner = s.prevOfOwner;
  s.prevOfOwner = s.nextOfOwner = -1;
  s.ownerRaw = nullptr;
  stopped_.push_back(index);
}

void Scheduler::Stop(RoutineId id) {
  if (!id) return;
  const std::uint64_t low = id.value & 0xffffffffu;
  const auto index = static_cast<std::uint32_t>(low - 1);
  if (low == 0 || index >= slots_.size()) return;
  // The generation moves on when a slot is swept, so an id kept from an earlier routine cannot
  // stop the one now using the slot.
  if (slots_[index].generation != static_cast<std::uint32_t>(id.value >> 32)) return;
  Kill(index);
}

void Scheduler::StopAllOf(Component& owner) {
  while (owner.firstRoutine_ >= 0) Kill(static_cast<std::uint32_t>(owner.firstRoutine_));
}

void Scheduler::PopDue(std::vector<Wake>& heap, double now, double slack) {
  const auto later = [](const Wake& a, const Wake& b) { return LaterWake(a, b); };
  // Entries that already ran this frame go to scratch_ rather than back on the heap, where they
  // would reach the front again and keep the loop from ending. The slack lets a deadline a hair
  // past now count as due.
  while (!heap.empty() && now >= heap.front().deadline - slack) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const Wake w = heap.back();
    heap.pop_back();
    if (!Current(w)) continue;
    // Started or resumed in this very frame: it waits for the next one.
    (slots_[w.slot].frame >= time_.frameCount ? scratch_ : due_).push_back(w);
  }
}

void Scheduler::StepRoutines() {
  due_.clear();
  scratch_.clear();
  // Frame waiters: all due, but those that ran this frame stay queued.
  std::swap(frameWaiters_, scratch_);
  // A routine that last ran in frame 7 stays queued through frame 7 and is due in frame 8.
  for (const Wake& w : scratch_)
    if (Current(w)) (slots_[w.slot].frame >= time_.frameCount ? frameWaiters_ : due_).push_back(w);
  scratch_.clear();
  PopDue(gameTimers_, time_.time, 0);
  for (const Wake& w : scratch_) {
    gameTimers_.push_back(w);
    std::push_heap(gameTimers_.begin(), gameTimers_.end(), [](const Wake& a, const Wake& b) { return LaterWake(a, b); });
  }
  scratch_.clear();
  PopDue(realTimers_, time_.realtimeSinceStartup, 1e-9);
  for (const Wake& w : scratch_) {
    realTimers_.push_back(w);
    std::push_heap(realTimers_.begin(), realTimers_.end(), [](const Wake& a, const Wake& b) { return LaterWake(a, b); });
  }
  scratch_.clear();
  // The entries come from three queues in turn, so start order has to be restored across them.
  if (!std::is_sorted(due_.begin(), due_.end(), EarlierStart<Wake, Wake>))
    std::sort(due_.begin(), due_.end(), EarlierStart<Wake, Wake>);
  // A resumed routine may start others and so grow the queues; due_ itself only shrinks
  // by this loop, and a routine can neither start nor stop one being stepped here twice.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    const Wake w = due_[i];
    if (!Current(w)) continue;  // stopped by one that ran before it
    Slot& s = slots_[w.slot];
    // A routine whose owner is gone is stopped without being resumed, so its body does not run
    // against a destroyed component.
    if (!s.owner) {
      Kill(w.slot);
      continue;
    }
    Resume(w.slot);
  }
  due_.clear();
  DropStaleTimers();
  Sweep();
}

void Scheduler::DropStaleTimers() {
  // Stopped routines leave entries behind; rebuild a heap once they outnumber the live.
  const auto later = [](const Wake& a, const Wake& b) { return LaterWake(a, b); };
  for (std::vector<Wake>* heap : {&gameTimers_, &realTimers_}) {
    // With 10 live routines a heap may hold 84 entries; the 85th triggers the rebuild. Erasing
    // breaks the heap order, hence make_heap afterwards.
    if (heap->size() <= 2 * live_ + 64) continue;
    std::erase_if(*heap, [this](const Wake& w) { return !Current(w); });
    std::make_heap(heap->begin(), heap->end(), later);
  }
  if (frameWaiters_.size() > 2 * live_ + 64)
    std::erase_if(frameWaiters_, [this](const Wake& w) { return !Current(w); });
}

void Scheduler::Sweep() {
  // A coroutine must be suspended when it is destroyed, so stopped slots wait here until no Resume
  // is on the stack.
  if (resuming_ > 0) return;
  for (std::uint32_t index : stopped_) {
    Slot& s = slots_[index];
    if (s.handle) s.handle.destroy();
    s.handle = {};
    s.owner = nullptr;
    ++s.generation;
    freeSlots_.push_back(index);
  }
  stopped_.clear();
}

}  // namespace vg
