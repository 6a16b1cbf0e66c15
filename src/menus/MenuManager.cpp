// Stand-alone menu: back key and track buttons. The track scenes need not exist; the engine
// logs an unknown scene name and stays where it is.
#include "menus/MenuManager.h"

#include "platform/engine/Engine.h"

namespace vg {

void MenuManager::Update() {
  if (engine().input().GetKeyDown(KeyCode::Escape)) engine().Quit();
}

void MenuManager::playCarScene() { engine().LoadScene("Race_Track_01"); }

void MenuManager::playBikeScene() { engine().LoadScene("Race_Track_02-2"); }

}  // namespace vg
