// The event-logging analytics service: logs a bare event name. Calls return at once;
// nothing is reported back.
#pragma once

#include <string_view>

namespace vg {

class EventLogService {
 public:
  virtual ~EventLogService() = default;
  virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace vg
