// Puts an AI opponent together: the body and wheels of an authored car (the same wheel
// colliders as the player's), the VelkSmartAICar with its authored engine and steering, and
// the RaceEntrant the race rules read. The car comes disabled: the level starts it.
#pragma once

#include "content/LevelDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleTemplate.h"
#include "world/ai/VelkSmartAICar.h"

namespace vg {

// `position` is the ground under the car; `rotation` turns it (+z forward).
VelkSmartAICar& BuildSmartAICar(Engine& engine, std::string name, const VehicleTemplate& body,
                                const OpponentContent& authored, Vector3 position, Quaternion rotation,
                                GameObject* parent = nullptr);

// The torque curve of each gear over speed: full pull up to the gear's top, fading to 40 %
// just past the next gear's, so a car short of its next gear still pulls.
std::vector<AnimationCurve> GearTorqueCurves(const std::vector<float>& gearSpeed);

}  // namespace vg
