// A scene that shows an authored track without the game around it: its ground, water,
// decks, rails, hurdles, checkpoints and coins, seen from a camera that flies along the
// centreline. For looking at tracks in the window and for measuring the frame time of a
// level-sized scene (`--scene trackview`).
#pragma once

#include <memory>

namespace vg {

class Engine;
struct GameContent;

inline constexpr const char* kTrackPreviewSceneName = "trackview";
// Registers the scene for the first environment's level 1, when the content has tracks.
void RegisterTrackPreviewScene(Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace vg
