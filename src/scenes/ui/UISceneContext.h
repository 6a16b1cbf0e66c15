// What every part builder of the menu scene works with: the engine, the authored content,
// the canvas the screens and popups hang from, and the menu controller they bind to.
#pragma once

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vg {

class MainMenuManager;

struct UISceneContext {
  Engine& engine;
  const GameContent& content;
  GameObject& canvas;
  MainMenuManager& menu;
};

}  // namespace vg
