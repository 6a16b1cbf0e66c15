// The menu scene "UIScene": the two stores (new on every load), then the canvas with the
// menu controller, the four screens, the thirteen popups and the exit dialog.
#pragma once

#include <memory>

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "profile/SceneNames.h"

namespace vg {

void BuildUIScene(Engine& engine, const GameContent& content);

// Registers "UIScene" with the engine; the scene keeps the content alive.
void RegisterUIScene(Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace vg
