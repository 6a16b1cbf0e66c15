// A minimal menu of a stand-alone scene: quits on the back key and loads the two track scenes.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class MenuManager : public Component {
 public:
  void Update() override;

  void playCarScene();
  void playBikeScene();
};

}  // namespace vg
