// A button that advertises a random game of the promotion list and opens its store page;
// after a click it shows another game two seconds later.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vg {

class PromoButton : public Component {
 public:
  Ref<Image> myIconImage;
  bool RectangleIcon = false;  // shows the games' rectangular icons instead of the square ones
  std::int32_t randomIndex = 0;
  std::string bundleID;
  Ref<Button> button;  // the button on the same object, found when the button wakes
  // The store's app page, to which a package identifier is appended.
  std::string appPageLink = "https://play.google.com/store/apps/details?id=";

  // Binds the click when the object wakes, so that a tap in the first frame (before Start) counts.
  void Awake() override;
  void OnEnable() override { Setup(); }

  void Setup();
  void OnButtonClick();
};

}  // namespace vg
