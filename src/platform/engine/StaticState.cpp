// The reset registry. Held in a function-local static, so registrations from other static
// initialisers find it constructed whatever their order.
#include "platform/engine/StaticState.h"

#include <algorithm>
#include <vector>

namespace vg {
namespace {

std::vector<StaticState::Reset>& Resets() {
  static std::vector<StaticState::Reset> resets;
  return resets;
}

}  // namespace

bool StaticState::Register(Reset reset) {
  auto& resets = Resets();
  if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
  return true;
}

void StaticState::ResetAll() {
  for (Reset reset : Resets()) reset();
}

std::size_t StaticState::registeredCount() { return Resets().size(); }

}  // namespace vg
