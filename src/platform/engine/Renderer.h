// Something drawn: a mesh with a material. Hiding a model means disabling its renderer.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace vg {

class Renderer : public Component {
 public:
  std::string material;
};

}  // namespace vg
