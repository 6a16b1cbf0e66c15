// Promotion button: draws a game from the promotion list, opens its store page on a click.
#include "menus/PromoButton.h"

#include <algorithm>

#include "menus/OutwardLink.h"
#include "menus/PromoController.h"
#include "platform/engine/Engine.h"
#include "services/AnalyticsScript.h"

namespace vg {

void PromoButton::Awake() {
  button = gameObject().GetComponent<Button>();
  if (button) button->AddListener([this] { OnButtonClick(); });
}

void PromoButton::Setup() {
  const std::vector<AdsList>* list = PromoController::instance ? &PromoController::instance->adsList : nullptr;
  // With nothing to show (no list, or no rectangular icon for a rectangular button) the
  // icon is hidden and a click opens nothing, instead of drawing for ever.
  const bool showable = list && !list->empty() &&
                        (!RectangleIcon || std::any_of(list->begin(), list->end(), [](const AdsList& a) {
                          return !a.RectangleIcon.empty();
                        }));
  if (!showable) {
    bundleID.clear();
    if (myIconImage) myIconImage->setEnabled(false);
    return;
  }
  const AdsList* entry = nullptr;
  do {
    randomIndex = engine().random().Range(0, static_cast<int>(list->size()));
    entry = &(*list)[static_cast<std::size_t>(randomIndex)];
    bundleID = entry->BundleId;
  } while (RectangleIcon && entry->RectangleIcon.empty());
  if (myIconImage) {
    myIconImage->setEnabled(true);
    myIconImage->sprite = RectangleIcon ? entry->RectangleIcon : entry->Icon;
  }
}

void PromoButton::OnButtonClick() {
  // Nothing drawn yet (the list was not there when the button was first shown): draw now,
  // so the first tap opens a game whatever order the menu's parts woke in.
  if (bundleID.empty()) Setup();
  if (bundleID.empty()) {
    engine().log().Warning("The promotion button has no game to open");
  } else {
    OpenOutwardLink(engine(), appPageLink + bundleID);
  }
  Invoke("Setup", &PromoButton::Setup, 2.0f);
  if (AnalyticsScript::instance) AnalyticsScript::instance->AddFirebaseEvent("PromoClick");
}

}  // namespace vg
