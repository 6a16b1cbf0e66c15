// One delivered analytics event, as the recording and file services keep it.
#pragma once

#include <string>

#include "platform/analytics/AnalyticsParameters.h"

namespace vg {

struct AnalyticsEvent {
  std::string service;  // "custom" or "logging"
  std::string name;
  AnalyticsParameters parameters;  // always empty for "logging"

  bool operator==(const AnalyticsEvent&) const = default;
};

inline constexpr const char* kCustomService = "custom";
inline constexpr const char* kLoggingService = "logging";

}  // namespace vg
