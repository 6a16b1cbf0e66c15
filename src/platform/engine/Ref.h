// Weak reference to a scene object or component. It reads as null once its target is
// destroyed, which is how scene references and single-instance fields go stale safely.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace vg {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : anchor_(target ? static_cast<const Object*>(target)->anchor_ : nullptr) {}
  Ref(T& target) : anchor_(static_cast<const Object&>(target).anchor_) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::shared_ptr<Object::Anchor> anchor_;
};

}  // namespace vg
