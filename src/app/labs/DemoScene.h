// A small scene that shows the engine at work: a blinking text, a button and a delayed call.
#pragma once

namespace vg {

class Engine;

inline constexpr const char* kDemoSceneName = "demo";
void BuildDemoScene(Engine& engine);

}  // namespace vg
