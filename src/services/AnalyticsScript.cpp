// Analytics adapter: forwarding to the two services.
#include "services/AnalyticsScript.h"

#include "platform/engine/Engine.h"

namespace vg {

// Hands events straight to the services without queueing them, so one sent before a service is set
// never reaches it.
void AnalyticsScript::Awake() { instance = this; }

void AnalyticsScript::Start() { engine().DontDestroyOnLoad(gameObject()); }

void AnalyticsScript::AddAnalyticsEvent(const std::string& EventName, const AnalyticsParameters& dictionary) {
  if (customEvents) customEvents->CustomEvent(EventName, dictionary);
}

void AnalyticsScript::AddAnalyticsEvent(const std::string& EventName, std::int32_t levelNo,
                                        const AnalyticsParameters& dictionary) {
  const std::string suffixed = EventName + std::to_string(levelNo);
  engine().log().Info(suffixed);
  // All levels share one custom event here; the level number reaches this service only if the
  // caller puts it in dictionary.
  if (customEvents) customEvents->CustomEvent(EventName, dictionary);
  if (eventLog) eventLog->LogEvent(suffixed);
}

void AnalyticsScript::AddFirebaseEvent(const std::string& EventName) {
  if (eventLog) eventLog->LogEvent(EventName);
}

}  // namespace vg
