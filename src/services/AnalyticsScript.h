// The analytics adapter: every usage event of the game goes through its shared instance to
// the custom-event service (name and parameters) and the event-logging service (name). It
// survives scene loads from its start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsParameters.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/EventLogService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class AnalyticsScript : public Component {
 public:
  static inline Ref<AnalyticsScript> instance;

  // The services behind the adapter, given by whoever builds it; none drops the events.
  std::shared_ptr<CustomEventService> customEvents;
  std::shared_ptr<EventLogService> eventLog;

  void Awake() override;
  void Start() override;

  // A custom event with its parameters.
  void AddAnalyticsEvent(const std::string& EventName, const AnalyticsParameters& dictionary);
  // The level-number form: logs EventName followed by the level's digits, sends the custom
  // event under the plain name, then logs the suffixed name with the event-logging service.
  void AddAnalyticsEvent(const std::string& EventName, std::int32_t levelNo, const AnalyticsParameters& dictionary);
  // An event-logging event only.
  void AddFirebaseEvent(const std::string& EventName);
};

}  // namespace vg
