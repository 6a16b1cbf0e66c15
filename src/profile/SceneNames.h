// The names the scenes share, in one place below the menus and the level: the scenes that
// loads go by, and the layers objects are put on (a layer's number is authored with the
// content's layer names, so code names the layer and asks the engine for its number).
#pragma once

namespace vg {

inline constexpr const char* kUISceneName = "UIScene";             // the menu scene
inline constexpr const char* kLevelSceneName = "Car_Stunt_Levels";  // every environment's scene

inline constexpr const char* kWaterLayerName = "Water";

}  // namespace vg
