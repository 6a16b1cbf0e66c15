// Shapes of the procedural models, in metres.
#include "app/window/ModelShapes.h"

#include <algorithm>
#include <cmath>

namespace vg::ModelShapes {

void UnitCube(MeshData& out) { out.Box({0, 0, 0}, {1, 1, 1}, Color{}); }

void Wheel(const MaterialTable& materials, MeshData& out) {
  const Color tyre = materials.Find("tyre").WithAlpha(255), rim = materials.Find("rim").WithAlpha(255);
  out.Cylinder({0, 0, 0}, 0.5f, 1.0f, 20, tyre, tyre.Shade(1.4f));
  out.Cylinder({0, 0, 0}, 0.3f, 1.04f, 14, rim.Shade(0.8f), rim);
  // Spokes across the rim on both faces: a wheel that turns shows it.
  for (float side : {-0.53f, 0.53f}) {
    out.Box({side, 0, 0}, {0.02f, 0.56f, 0.09f}, rim.Shade(0.45f));
    out.Box({side, 0, 0}, {0.02f, 0.09f, 0.56f}, rim.Shade(0.45f));
  }
}

void ShadowDisc(const MaterialTable& materials, MeshData& out) {
  const Color shadow = materials.Find("shadow");
  out.SoftDisc(0.5f, 24, shadow.WithAlpha(255), shadow.a);
}

void SoftDot(MeshData& out) { out.SoftDisc(0.5f, 12, Color{}, 255); }

namespace {
struct Hull {
  float bottom, top, width;
};
Hull HullOf(const VehicleTemplate& car) {
  const Vector3 s = car.body.size;
  float wheelY = s.y / 2, wheelX = 0;
  for (const VehicleTemplate::Wheel& w : car.wheels) {
    wheelY = std::min(wheelY, w.position.y);
    wheelX = std::max(wheelX, std::fabs(w.position.x));
  }
  return {std::clamp(wheelY + 0.05f, -s.y / 2, 0.0f), -s.y / 2 + s.y * 0.58f, std::clamp(2 * wheelX, s.x * 0.7f, s.x)};
}
}  // namespace

void BrakeLights(const VehicleTemplate& car, Vector3 (&at)[2], Vector3& size) {
  const Hull h = HullOf(car);
  const float y = h.top - 0.12f, z = -car.body.size.z / 2 - 0.01f;
  at[0] = {-h.width * 0.36f, y, z};
  at[1] = {h.width * 0.36f, y, z};
  size = {h.width * 0.18f, 0.1f, 0.04f};
}

void CarBody(const VehicleTemplate& car, const MaterialTable& materials, MeshData& out) {
  const Vector3 s = car.body.size;
  const Color paint{}, glass = materials.Find("glass").WithAlpha(255), brake = materials.Find("brake_light").WithAlpha(255);
  const Color trim = Color::Rgb(0x202226), lamp = Color::Rgb(0xf4f0d8);
  const bool truck = car.cargoBed.has_value() || car.trailer.has_value();
  // Hull: up from the wheels' centres and as wide as their centre lines, so the outer half of
  // each tyre and its lower part show; a dark skirt along the bottom.
  const Hull hull = HullOf(car);
  const float hullBottom = hull.bottom, hullWidth = hull.width, hullTop = hull.top;
  out.Box({0, (hullBottom + hullTop) / 2, 0}, {hullWidth, hullTop - hullBottom, s.z}, paint);
  out.Box({0, hullBottom + 0.05f, 0}, {hullWidth + 0.02f, 0.1f, s.z + 0.02f}, trim);
  // Cabin: narrower, with sloped glass; a car's sits mid-body behind a bonnet, a truck's at the front.
  const float cabinHeight = s.y - (hullTop + s.y / 2);
  const float cabinLength = truck ? s.z * 0.32f : s.z * 0.48f;
  const float cabinZ = truck ? s.z / 2 - cabinLength / 2 - s.z * 0.04f : -s.z * 0.06f;
  const Vector3 cabinCenter{0, hullTop + cabinHeight / 2, cabinZ};
  const Vector3 cabinSize{hullWidth * 0.9f, cabinHeight, cabinLength};
  const float inset = hullWidth * 0.06f, front = cabinLength * (truck ? 0.08f : 0.28f), back = cabinLength * 0.16f;
  out.Tapered(cabinCenter, cabinSize, inset, front, back, paint);
  // Windows: the cabin's faces again, a little larger, in glass, under a painted roof.
  out.Tapered(cabinCenter - Vector3{0, cabinHeight * 0.08f, 0}, {cabinSize.x + 0.02f, cabinHeight * 0.7f, cabinLength + 0.02f},
              inset * 0.9f, front * 0.75f, back * 0.75f, glass);
  // Lights: brake lights at the back, head lamps at the front.
  Vector3 lights[2], lightSize;
  BrakeLights(car, lights, lightSize);
  for (const Vector3& at : lights) {
    out.Box(at, lightSize, brake.Shade(0.6f));
    out.Box({at.x, at.y, s.z / 2 + 0.01f}, {lightSize.x * 0.9f, lightSize.y, lightSize.z}, lamp);
  }
}

}  // namespace vg::ModelShapes
