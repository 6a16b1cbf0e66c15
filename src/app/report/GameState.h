// The game's parts of the host's state report: "menu" (screen, popup, history, exit
// dialog), "profile" (every saved field), "profileSaves" (the
// store's save count), "statics" (the shared static state and flags),
// "garage" (app/GarageState), "skidmarks" (app/SkidmarkState), "device" (volume, quality, control scheme), "links" (every
// link the game asked the system to open) and "analytics" (events sent).
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "app/hosts/GameHost.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/engine/Engine.h"

namespace vg {

void AddGameStateProviders(GameHost& host, Engine& engine, std::shared_ptr<const RecordingAnalyticsService> analytics);

nlohmann::json MenuState();
nlohmann::json ProfileState();
nlohmann::json StaticsState();
nlohmann::json AnalyticsState(const RecordingAnalyticsService& analytics, std::size_t last);

}  // namespace vg
