// Skid marks into scenes.
#include "world/skidmarks/SkidmarkFitting.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"
#include "world/skidmarks/VelkSkidmarks.h"
#include "world/skidmarks/VelkWheelCollider.h"
#include "world/skidmarks/VelkWheelSkidmarks.h"

namespace vg {

// Sets up skid marks in code: one call makes the manager's object, the other two walk a vehicle's
// wheel colliders and add an emitter where there is none, so fitting a car twice adds nothing. The
// vehicle link is set as the emitter is added, because its Start reads that link.
VelkSkidmarks& AddSkidmarkManager(Engine& engine) {
  return engine.CreateObject("Skidmarks").AddComponent<VelkSkidmarks>();
}

void FitWheelSkidmarks(CarController& car) {
  for (WheelCollider* wheel : car.gameObject().GetComponentsInChildren<WheelCollider>(true)) {
    GameObject& object = wheel->gameObject();
    if (object.GetComponent<VelkWheelSkidmarks>()) continue;
    // With no body at or above the wheel, the car's object stands in and is searched for one at
    // Start.
    const Rigidbody* body = object.GetComponentInParent<Rigidbody>();
    object.AddComponent<VelkWheelSkidmarks>().vehicle = body ? &body->gameObject() : &car.gameObject();
  }
}

void FitWheelColliderSkidmarks(VelkSmartAICar& car) {
  for (WheelCollider* wheel : car.gameObject().GetComponentsInChildren<WheelCollider>(true)) {
    GameObject& object = wheel->gameObject();
    if (!object.GetComponent<VelkWheelCollider>()) object.AddComponent<VelkWheelCollider>().carController = car;
  }
}

}  // namespace vg
