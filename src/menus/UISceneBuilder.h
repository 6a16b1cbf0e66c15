// The menu scene "UIScene": the persistent services (first load only), then the canvas
// with the menu controller, the four screens, the thirteen popups and the exit dialog.
#pragma once

#include <memory>

#include "content/GameContent.h"
#include "menus/scene/ServicesBuilder.h"
#include "platform/engine/Engine.h"

namespace vg {

inline constexpr const char* kUISceneName = "UIScene";

void BuildUIScene(Engine& engine, const GameContent& content, const AnalyticsServices& analytics);

// Registers "UIScene" with the engine; the scene keeps the content alive.
void RegisterUIScene(Engine& engine, std::shared_ptr<const GameContent> content, AnalyticsServices analytics);

}  // namespace vg
