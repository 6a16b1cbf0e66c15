// One registry of the process-wide static state: every class that keeps static fields
// registers how to set them back to their process-start values, and ResetAll does it for
// all of them. Tests call it so that each starts as a fresh process would. A class
// registers from its header with
//   static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);
// so that whoever can see the class also has its reset registered.
#pragma once

#include <cstddef>

namespace vg {

class StaticState {
 public:
  using Reset = void (*)();
  // Returns true, so that the call can initialise a static flag; a repeat is ignored.
  static bool Register(Reset reset);
  static void ResetAll();
  static std::size_t registeredCount();
};

}  // namespace vg
