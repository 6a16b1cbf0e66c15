// Ghost on or off in the settings.
#include "menus/GhostToggle.h"

#include "profile/BestRunsStore.h"

namespace vg {

void GhostToggle::OnEnable() {
  if (toggle && BestRunsStore::Instance) toggle->SetIsOnWithoutNotify(BestRunsStore::Instance->records.ghostOn);
}

void GhostToggle::OnValueChanged(bool on) {
  if (BestRunsStore::Instance) BestRunsStore::Instance->SetGhostOn(on);
}

}  // namespace vg
