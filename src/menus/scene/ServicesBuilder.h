// The application's persistent services, created once when the menu scene first loads: the
// profile store and the promotion store with their authored defaults, the analytics
// adapter, and the ad services. They live under one "Services" object that survives scene
// loads, so later loads of the menu scene find them and build nothing.
#pragma once

#include <memory>

#include "content/GameContent.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/EventLogService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vg {

inline constexpr const char* kServicesObjectName = "Services";
// Holds the stores and their defaults; rebuilt on every load of the menu scene.
inline constexpr const char* kStoresObjectName = "Stores";

struct AnalyticsServices {
  std::shared_ptr<CustomEventService> customEvents;
  std::shared_ptr<EventLogService> eventLog;
};

// The services object, built on the first call.
GameObject& EnsureServices(Engine& engine, const GameContent& content, const AnalyticsServices& analytics);

}  // namespace vg
