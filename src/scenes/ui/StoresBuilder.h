// The two stores of the menu scene: the profile store and the promotion store with their
// authored defaults, under one "Stores" root. Every load of the menu scene creates them
// anew, so each new store becomes Instance and reads its file again; the previous ones go.
#pragma once

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vg {

inline constexpr const char* kStoresObjectName = "Stores";

GameObject& BuildStores(Engine& engine, const GameContent& content);

}  // namespace vg
