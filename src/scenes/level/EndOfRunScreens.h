// Builds the level scene's results and pause screens: inactive full-screen panels over the
// HUD, with their texts, pictures, popups and buttons bound to the screens' operations.
#pragma once

namespace vg {

class Engine;
class GameObject;
class GameOverMenuManager;
class PauseMenuManager;

GameOverMenuManager& BuildResultsScreen(Engine& engine, GameObject& canvas);
PauseMenuManager& BuildPauseScreen(Engine& engine, GameObject& canvas);

}  // namespace vg
