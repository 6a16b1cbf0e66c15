// Analytics services that remember what they were sent: the tests read the events back,
// and the host reports them in its state. Optionally passes every event on to other
// services. Keeps the most recent events only, so a long run stays bounded.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/EventLogService.h"

namespace vg {

class RecordingAnalyticsService : public CustomEventService, public EventLogService {
 public:
  static constexpr std::size_t kKeep = 1024;

  RecordingAnalyticsService() = default;
  RecordingAnalyticsService(std::shared_ptr<CustomEventService> nextCustom, std::shared_ptr<EventLogService> nextLog)
      : nextCustom_(std::move(nextCustom)), nextLog_(std::move(nextLog)) {}

  void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void LogEvent(std::string_view name) override;

  // The kept events, oldest first.
  const std::deque<AnalyticsEvent>& events() const { return events_; }
  std::vector<AnalyticsEvent> Last(std::size_t n) const;
  // Every event ever received, also those no longer kept.
  std::size_t total() const { return total_; }
  void Clear() { events_.clear(); }

 private:
  void Keep(AnalyticsEvent event);

  std::shared_ptr<CustomEventService> nextCustom_;
  std::shared_ptr<EventLogService> nextLog_;
  std::deque<AnalyticsEvent> events_;
  std::size_t total_ = 0;
};

}  // namespace vg
