// Recording analytics services.
#include "platform/analytics/RecordingAnalyticsService.h"

#include <string>
#include <utility>

namespace vg {

// Each event is stored through Keep before it goes on to the next service of its kind, if one was
// given, so the record does not depend on what that service does.
void RecordingAnalyticsService::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Keep({kCustomService, std::string(name), parameters});
  if (nextCustom_) nextCustom_->CustomEvent(name, parameters);
}

void RecordingAnalyticsService::LogEvent(std::string_view name) {
  Keep({kLoggingService, std::string(name), {}});
  if (nextLog_) nextLog_->LogEvent(name);
}

void RecordingAnalyticsService::Keep(AnalyticsEvent event) {
  ++total_;
  events_.push_back(std::move(event));
  if (events_.size() > kKeep) events_.pop_front();
}

std::vector<AnalyticsEvent> RecordingAnalyticsService::Last(std::size_t n) const {
  // With 5 events kept, Last(2) starts at index 3. Asking for more than are kept starts at 0, as
  // the unsigned subtraction would wrap.
  const std::size_t from = events_.size() > n ? events_.size() - n : 0;
  return {events_.begin() + static_cast<std::ptrdiff_t>(from), events_.end()};
}

}  // namespace vg
