// The custom-event analytics service: records an event name with a parameter map. Calls
// return at once; nothing is reported back.
#pragma once

#include <string_view>

#include "platform/analytics/AnalyticsParameters.h"

namespace vg {

class CustomEventService {
 public:
  virtual ~CustomEventService() = default;
  virtual void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace vg
