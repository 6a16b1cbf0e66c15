// The shared flags that carry a run's choices and outcome: a part of both the "statics" and
// the "level" sections of the state report.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

nlohmann::json RunFlagsState();

}  // namespace vg
