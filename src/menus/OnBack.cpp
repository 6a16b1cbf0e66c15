// Hide-on-open and quit-on-back.
#include "menus/OnBack.h"

#include "platform/engine/Engine.h"

namespace vg {

// Hides back on each activation; Escape quits at once, without a question.
void OnBack::OnEnable() {
  if (back) back->SetActive(false);
}

void OnBack::Update() {
  if (engine().input().GetKeyDown(KeyCode::Escape)) engine().Quit();
}

}  // namespace vg
