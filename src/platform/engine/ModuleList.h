// The modules installed into an engine, owned and called in install order.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/EngineModule.h"

namespace vg {

class ModuleList {
 public:
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *module;
    modules_.push_back(std::move(module));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (const auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }
  bool empty() const { return modules_.empty(); }
  // Calls fn(module) for each, in install order.
  template <class Fn>
  void Notify(Fn&& fn) const {
    for (const auto& m : modules_) fn(*m);
  }

 private:
  std::vector<std::unique_ptr<EngineModule>> modules_;
};

}  // namespace vg
