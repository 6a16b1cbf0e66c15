// The window's procedural models, built once each in their own space: a unit cube, a wheel
// of unit diameter and width (tyre, rim and spokes, so its turning shows), a soft shadow
// disc, and a car body shaped from its template (hull, cabin with windows, lights). White
// vertices take the instance's colour.
#pragma once

#include "app/window/MaterialTable.h"
#include "app/window/MeshData.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

namespace ModelShapes {
void UnitCube(MeshData& out);
void Wheel(const MaterialTable& materials, MeshData& out);
void ShadowDisc(const MaterialTable& materials, MeshData& out);
// A white disc of unit diameter, opaque at the centre and clear at the rim: one particle.
void SoftDot(MeshData& out);
// Where a body's brake lights sit (left, right), in the body collider's space, and their size.
void BrakeLights(const VehicleTemplate& car, Vector3 (&at)[2], Vector3& size);
// In the body collider's space (centred on its box); a car with a cargo bed gets a short
// cab at the front, the bed itself being drawn from its walls.
void CarBody(const VehicleTemplate& car, const MaterialTable& materials, MeshData& out);
}  // namespace ModelShapes

}  // namespace vg
