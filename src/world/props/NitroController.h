// A nitro pickup on a track. Its pickup and re-enable handlers do nothing: boost comes from
// the car's own tank.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class NitroController : public Component {
 public:
  void OnTriggerEnter(Collider&) override {}
  void ReEnable() {}
};

}  // namespace vg
