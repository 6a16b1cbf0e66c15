// Putting skid marks into a scene: the one manager, and emitters on a vehicle's wheels.
#pragma once

namespace vg {

class CarController;
class Engine;
class VelkSkidmarks;
class VelkSmartAICar;

// "Skidmarks", at the origin, with the manager and its mesh.
VelkSkidmarks& AddSkidmarkManager(Engine& engine);
// A VelkWheelSkidmarks on every wheel collider of the car, its trailer's included, each
// reading the speed of the body its wheel hangs on. Wheels that have one already keep it.
void FitWheelSkidmarks(CarController& car);
// A VelkWheelCollider on every wheel collider of an AI car, reading the car's body.
void FitWheelColliderSkidmarks(VelkSmartAICar& car);

}  // namespace vg
