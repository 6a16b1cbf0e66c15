// Animator parameters and the state they select.
#include "platform/engine/Animator.h"

namespace vg {

// Parameters come into being when first set, and the latest effective change decides the state.
// Reading an unknown one gives false or 0 and adds nothing.
void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
  // Repeating a value does not reclaim the state: after "run" is set and "jump" triggered, setting
  // "run" again leaves "jump".
  if (it->second == value) return;
  it->second = value;
  if (value)
    state_ = it->first;
  else if (state_ == name)
    state_ = "idle";
}

bool Animator::GetBool(std::string_view name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) it = triggers_.emplace(std::string(name), 0).first;
  ++it->second;
  state_ = it->first;
}

std::int32_t Animator::TriggerCount(std::string_view name) const {
  const auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second;
}

}  // namespace vg
