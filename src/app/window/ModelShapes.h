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
// In the body collider's space (centred on its box); a car with a cargo bed gets a short
// cab at the front, the bed itself being drawn from its walls.
void CarBody(const VehicleTemplate& car, const MaterialTable& materials, MeshData& out);
}  // namespace ModelShapes

}  // namespace vg
