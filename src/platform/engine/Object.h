// Base of everything that lives in a scene. Each object carries an anchor that weak
// references (Ref) follow, so a reference to a destroyed object reads as null.
#pragma once

#include <memory>

namespace vg {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed, even before its memory is released.
  bool IsAlive() const { return anchor_->target != nullptr; }

 protected:
  void MarkDestroyed() { anchor_->target = nullptr; }

 private:
  struct Anchor {
    Object* target;
  };
  std::shared_ptr<Anchor> anchor_;

  template <class T>
  friend class Ref;
};

}  // namespace vg
