// Scene object base: owns the anchor that weak references follow.
#include "platform/engine/Object.h"

namespace vg {

Object::Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}

Object::~Object() { anchor_->target = nullptr; }

}  // namespace vg
