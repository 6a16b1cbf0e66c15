// A template of objects: a name and a builder that fills in a fresh root object.
#pragma once

#include <functional>
#include <string>

namespace vg {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};

}  // namespace vg
