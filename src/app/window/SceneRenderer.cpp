// The 3D scene: procedural models and DynamicMeshes, lit by a directional light, fogged
// towards the horizon, over a sky.
#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/window/CarPaints.h"
#include "app/window/MenuPainter.h"
#include "app/window/ModelShapes.h"
#include "level/CheckPoint.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/DynamicMesh.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Minimap.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckTrailer.h"
#include "world/ai/VelkSmartAICar.h"
#include "world/props/ExplosionController.h"
#include "world/props/SnowController.h"
#include "world/props/WorldLook.h"

namespace vg {
namespace {
// Each frame, Prepare walks the scene graph from its roots, sorts what it finds into instance
// lists per model, mesh draws, particles and minimap data, and joins the instances into one array;
// Draw uploads that array and issues it, opaque things first. Init has to succeed before either,
// since it builds the program and the fixed models the lists belong to. Draw reads the camera,
// pose history and instance ranges left by the last Prepare, so those objects must still be alive
// then. The vertex shader gets each model matrix as three rows, completes it with a fourth and
// transposes it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 vertexColor;
layout(location = 3) in vec4 row0;
layout(location = 4) in vec4 row1;
layout(location = 5) in vec4 row2;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  mat4 model = transpose(mat4(row0, row1, row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(model) * normal);
  vColor = color * vertexColor;
  gl_Position = viewProjection * world;
}
)";
// Pattern 2 skips lighting, so glows and particles keep their full colour; the other patterns are
// lit. An underside facing away from the light keeps 0.28 of its colour, while a level top reaches
// about 1.05 under the light direction Draw sets. Fog grows with the square of the distance:
// halfway to fogDistance only a quarter of the fog colour is mixed in, and from fogDistance on the
// surface is all fog. Alpha is left out of the fog.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 lightDirection;
uniform vec3 eye;
uniform vec3 fogColor;
uniform float fogDistance;
uniform int pattern;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  if (pattern == 1) {
    // Ground: large tiles and a finer grid, so speed can be felt.
    vec2 tile = floor(vWorld.xz / 12.0);
    float checker = mod(tile.x + tile.y, 2.0);
    vec2 grid = abs(fract(vWorld.xz / 4.0) - 0.5);
    float line = step(0.47, max(grid.x, grid.y));
    base *= 0.9 + 0.1 * checker - 0.06 * line;
  }
  float diffuse = max(dot(n, -lightDirection), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = pattern == 2 ? base : base * (0.28 + 0.22 * sky + 0.65 * diffuse);
  float fog = clamp(length(vWorld - eye) / fogDistance, 0.0, 1.0);
  fragColor = vec4(mix(lit, fogColor, fog * fog), vColor.a);
}
)";


// The first component in list order that is a T, or derives from it, and is both alive and
// enabled; null if there is none. The result is a borrowed pointer that the object still owns.
template <class T>
const T* Live(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && t->IsAlive() && t->enabled()) return t;
  return nullptr;
}

// Whether o holds a live T, enabled or not (an AI car waits disabled for the start).
template <class T>
bool Has(const GameObject& o) {
  // Leaves out the enabled test that Live makes, so a switched-off component still marks what kind
  // of object this is.
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && t->IsAlive()) return true;
  return false;
}

// Builds the top three rows of the model matrix: the columns are the rotated axes times their
// scale, and the last column is the position. With no rotation, scale (2, 1, 1) and c = (5, 0, 0)
// the rows are (2, 0, 0, 5), (0, 1, 0, 0), (0, 0, 1, 0). The shader relies on this row order.
MeshInstance InstanceOf(Vector3 c, Quaternion q, Vector3 scale, Color color) {
  const Vector3 ax = q * Vector3::right() * scale.x, ay = q * Vector3::up() * scale.y,
                az = q * Vector3::forward() * scale.z;
  return {{ax.x, ay.x, az.x, c.x, ax.y, ay.y, az.y, c.y, ax.z, ay.z, az.z, c.z}, color};
}
}  // namespace

// Returns an empty string on success, else the error from building the shaders, in which case no
// buffer or model has been made. It makes GL calls, so a GL context must be current.
std::string SceneRenderer::Init() {
  std::string error;
  program_ = GlProgram::Build(kVertex, kFragment, error);
  if (!program_) return error;
  glGenBuffers(1, &instanceVbo_);
  // The fixed models take the first indices; car bodies are appended behind them later, which is
  // why the searches for a body start at kFixedModels.
  models_.resize(kFixedModels);
  MeshData shape;
  // One scratch shape serves all the uploads, so it is cleared before each build. The builders are
  // passed as plain function pointers, hence the lambdas without captures around those that need
  // no materials.
  auto upload = [&](std::size_t model, void (*build)(const MaterialTable&, MeshData&)) {
    shape.Clear();
    build(materials_, shape);
    models_[model].mesh.Upload(shape.vertices, shape.indices);
  };
  upload(kCube, [](const MaterialTable&, MeshData& out) { ModelShapes::UnitCube(out); });
  // The ground has the cube's shape but a model of its own, because the shader pattern is set per
  // model and not per instance. The same holds for the glow.
  upload(kGround, [](const MaterialTable&, MeshData& out) { ModelShapes::UnitCube(out); });
  upload(kWheel, ModelShapes::Wheel);
  upload(kShadow, ModelShapes::ShadowDisc);
  upload(kGlow, [](const MaterialTable&, MeshData& out) { ModelShapes::UnitCube(out); });
  upload(kParticle, [](const MaterialTable&, MeshData& out) { ModelShapes::SoftDot(out); });
  models_[kGround].pattern = 1;
  models_[kGlow].pattern = models_[kParticle].pattern = 2;
  // This reservation is also the limit on how many explosions are tracked: WatchExplosions stops
  // adding once the capacity is reached.
  explosions_.reserve(16);
  for (Model& m : models_) m.opaque.reserve(256);
  mapDecks_.reserve(256);
  mapCars_.reserve(16);
  all_.reserve(2048);
  return {};
}

// Turns a box given in the object's local space into a world instance. The offset is applied after
// the world pose, so it moves the finished placement from the simulated pose to the drawn one; the
// scale is not touched by it.
MeshInstance SceneRenderer::Place(const GameObject& o, Vector3 center, Vector3 size, Color color,
                                  const Offset* offset) const {
  Quaternion q = o.rotation();
  Vector3 c = o.TransformPoint(center);
  if (offset) {
    q = offset->rotation * q;
    c = offset->Apply(c);
  }
  return InstanceOf(c, q, Vector3::Scale(o.lossyScale(), size), color);
}

// Full alpha decides the pass. Even alpha 254 sends the instance to the see-through list, which is
// blended and writes no depth.
void SceneRenderer::Add(std::size_t model, const MeshInstance& in) {
  (in.color.a == 255 ? models_[model].opaque : models_[model].seeThrough).push_back(in);
}

void SceneRenderer::AddBox(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset) {
  Add(kCube, Place(o, center, size, color, offset));
}

// Draws the slab and then thin boxes for its markings, all in the deck's local space, so they tilt
// and move with it.
void SceneRenderer::AddDeck(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset) {
  AddBox(o, center, size, color, offset);
  // Lane marks on the top: a solid line near each edge, a dashed one down the middle.
  const Color mark = materials_.Find("lane_mark");
  // The centre of the markings lies 0.01 above the surface; with their thickness of 0.02 they
  // start level with the top and stand out 0.02, which keeps their upper faces clear of the deck's
  // own in the depth test.
  const float top = center.y + size.y / 2 + 0.01f;
  // A ramp (a deck that climbs or falls) wears hazard bars across it instead.
  if (std::fabs(o.forward().y) > 0.03f && size.z > 2) {
    const Color bar = materials_.Find("hurdle").WithAlpha(255), gap = Color::Rgb(0x1c1d20);
    // Bars are 1.5 long and laid end to end from the near edge. A ramp 6 long gets 4, centred at
    // -2.25, -0.75, 0.75 and 2.25 from the middle; a remainder shorter than 1.5 stays bare at the
    // far end.
    const int bars = static_cast<int>(size.z / 1.5f);
    for (int i = 0; i < bars; ++i) {
      const float z = center.z - size.z / 2 + 1.5f * (static_cast<float>(i) + 0.5f);
      AddBox(o, {center.x, top, z}, {size.x * 0.9f, 0.02f, 1.5f}, i % 2 ? gap : bar, offset);
    }
    // A ramp takes no lane marks, which would overlap the bars at the same height.
    return;
  }
  // Narrow or very short decks stay plain. The edge lines run 0.5 inside each side, so a deck 8
  // wide has them at -3.5 and 3.5.
  if (size.x > 4 && size.z > 2) {
    for (float side : {-1.0f, 1.0f})
      AddBox(o, {center.x + side * (size.x / 2 - 0.5f), top, center.z}, {0.18f, 0.02f, size.z}, mark, offset);
    constexpr float kDash = 3, kEvery = 7.5f;
    // Each dash sits in the middle of a 7.5 stretch. A deck 30 long gets 4 dashes, centred at
    // -11.25, -3.75, 3.75 and 11.25 from its middle; one shorter than 7.5 gets none.
    const int dashes = static_cast<int>(size.z / kEvery);
    for (int i = 0; i < dashes; ++i) {
      const float z = center.z - size.z / 2 + kEvery * (static_cast<float>(i) + 0.5f);
      AddBox(o, {center.x, top, z}, {0.16f, 0.02f, kDash}, mark, offset);
    }
  }
}

void SceneRenderer::AddGate(const GameObject& o, Vector3 center, Vector3 size, Color color, bool chequered,
                            const Offset* offset) {
  // Two posts at the sides of the volume and a banner over the top; the finish's banner is chequered.
  const float post = 0.5f;
  for (float side : {-1.0f, 1.0f})
    AddBox(o, {center.x + side * (size.x / 2 - post / 2), center.y, center.z}, {post, size.y, post}, color, offset);
  // The banner takes a quarter of the gate's height but no more than 1.6, and hangs with its upper
  // edge level with the top of the volume. For a height of 5 it is 1.25 tall and centred 1.875
  // above the middle.
  const float bannerHeight = std::min(1.6f, size.y * 0.25f);
  const float bannerY = center.y + size.y / 2 - bannerHeight / 2;
  if (!chequered) {
    AddBox(o, {center.x, bannerY, center.z}, {size.x, bannerHeight, 0.3f}, color, offset);
    return;
  }
  const Color light = materials_.Find("finish").WithAlpha(255), dark = Color::Rgb(0x15161a);
  constexpr int kRows = 2;
  // Columns are chosen to make the cells nearly square. A gate 10 wide with a 1.6 banner has rows
  // of 0.8, so 12.5 is cut to 12 columns, and each cell is then widened to about 0.83 to fill the
  // width exactly. The minimum of 2 also keeps the division below from dividing by zero.
  const int columns = std::max(2, static_cast<int>(size.x / (bannerHeight / kRows)));
  const float cell = size.x / static_cast<float>(columns), rowHeight = bannerHeight / kRows;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float x = center.x - size.x / 2 + cell * (static_cast<float>(c) + 0.5f);
      const float y = bannerY - bannerHeight / 2 + rowHeight * (static_cast<float>(r) + 0.5f);
      // The parity of row plus column alternates the colours along both directions.
      AddBox(o, {x, y, center.z}, {cell, rowHeight, 0.3f}, (r + c) % 2 ? dark : light, offset);
    }
}

// The player's paint follows from the car number alone; numbers below 2 all give index 0, so the
// unsigned conversion never sees a negative value. The minimap entry, the body and the parts
// without a renderer all take their colour from here, so they match.
Color SceneRenderer::CarColor(const CarController& car) const {
  constexpr std::size_t kPaints = std::size(kCarPaints);
  const std::size_t index = static_cast<std::size_t>(std::max(0, car.carTemplate.car - 1));
  if (car.gameObject().CompareTag("Player")) return Color::Rgb(kCarPaints[index % kPaints]);
  // Another car takes a paint of its name, so it keeps its colour from frame to frame.
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : car.gameObject().name) h = (h ^ ch) * 16777619u;
  // The step added to the index lies between 1 and kPaints - 1, so it can't come back round to the
  // paint a player in the same car would have. With 8 paints, index 2 and a hash remainder of 6,
  // the sum is 9 and paint 1 is taken. This needs at least two paints in the table.
  return Color::Rgb(kCarPaints[(index + 1 + h % (kPaints - 1)) % kPaints]);
}

// Finds or builds the body mesh for a car number. The number is the whole key, so a later change
// to the template under the same number does not rebuild the mesh. It returns an index and not a
// reference, since adding a model can move the vector's storage; don't hold a Model reference
// across this call.
std::size_t SceneRenderer::BodyModel(const CarController& car) {
  const int number = car.carTemplate.car;
  for (std::size_t i = kFixedModels; i < models_.size(); ++i)
    if (models_[i].car == number) return i;
  Model m;
  m.car = number;
  scratch_.Clear();
  ModelShapes::CarBody(car.carTemplate, materials_, scratch_);
  m.mesh.Upload(scratch_.vertices, scratch_.indices);
  m.opaque.reserve(16);
  models_.push_back(std::move(m));
  return models_.size() - 1;
}

void SceneRenderer::AddCar(const CarController& car, const GameObject& body, Vector3 center, const Offset* offset) {
  const std::size_t model = BodyModel(car);
  // The instance uses unit size because the mesh was already built to the template's dimensions;
  // only the object's own scale applies on top.
  Add(model, Place(body, center, Vector3::one(), CarColor(car), offset));
}

// An AI car has no template to build from, so one is put together from its body box and wheel
// colliders. Cars with the same size, wheel positions and radii share a mesh, while the paint is
// given per instance.
void SceneRenderer::AddAiCar(const GameObject& root, const GameObject& body, Vector3 center, Vector3 size,
                             const Offset* offset) {
  // The wheels under the car's root, in the order they were built (front left first).
  std::array<Vector3, 4> wheels{};
  // Unused wheel entries stay zero, so cars with fewer than four live wheels still compare by
  // well-defined values.
  std::array<float, 4> radii{};
  std::size_t n = 0;
  for (const GameObject* child : root.children())
    if (const WheelCollider* w = Live<WheelCollider>(*child); w && n < wheels.size()) {
      // Wheel positions are made relative to the centre of the body box. A wheel at (-0.8, 0,
      // 1.3), with the body at (0, 0.5, 0) and a box centre of (0, 0.2, 0), gives (-0.8, -0.7,
      // 1.3). Both local positions share the car's root as parent, so they can be subtracted
      // directly.
      wheels[n] = child->localPosition() - body.localPosition() - center;
      radii[n++] = w->radius;
    }
  // An index equal to the size means no match was found; after the push below it is the index of
  // the new model.
  std::size_t model = models_.size();
  for (std::size_t i = kFixedModels; i < models_.size(); ++i)
    if (models_[i].ai && models_[i].aiSize == size && models_[i].aiWheels == wheels && models_[i].aiRadii == radii)
      model = i;
  if (model == models_.size()) {
    VehicleTemplate shape;
    shape.body.size = size;
    for (std::size_t i = 0; i < n; ++i) {
      shape.wheels[i].position = wheels[i];
      shape.wheels[i].radius = radii[i];
    }
    Model m;
    m.ai = true;
    m.aiSize = size;
    m.aiWheels = wheels;
    m.aiRadii = radii;
    scratch_.Clear();
    ModelShapes::CarBody(shape, materials_, scratch_);
    m.mesh.Upload(scratch_.vertices, scratch_.indices);
    m.opaque.reserve(16);
    models_.push_back(std::move(m));
  }
  // Each opponent its own paint, by its order in the scene, so it keeps it from frame to frame.
  const Color paint = Color::Rgb(kCarPaints[static_cast<std::size_t>(1 + aiCars_++) % std::size(kCarPaints)]);
  Add(model, Place(body, center, Vector3::one(), paint, offset));
}

void SceneRenderer::AddShadow(const CarController& car, const Offset* offset) {
  // A soft blob on whatever is under the car, smaller and fainter the higher the car flies.
  const GameObject& o = car.gameObject();
  // The ray starts from the drawn position, so the shadow stays beneath the car as it appears on
  // screen and not beneath its last simulated pose.
  Vector3 from = o.position();
  if (offset) from = offset->Apply(from);
  RaycastHit hit;
  if (!Physics::Raycast(*engine_, from, -Vector3::up(), hit, 30.0f, Physics::kDefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    return;
  // A hit 6 below gives 0.5 and an alpha of 127. From 10.2 on the value rests at 0.15, and past
  // the ray's reach of 30 there is no shadow at all.
  const float fade = std::clamp(1.0f - hit.distance / 12.0f, 0.15f, 1.0f);
  const Vector3 size = car.carTemplate.body.size;
  const Vector3 fwd = (offset ? offset->rotation * o.forward() : o.forward());
  Vector3 flat{fwd.x, 0, fwd.z};
  // The heading is flattened so the blob turns with the car but doesn't tilt with it. A car
  // pointing straight up or down leaves almost no horizontal part to normalise, so the world's
  // forward stands in.
  flat = flat.sqrMagnitude() > 1e-6f ? flat.normalized() : Vector3::forward();
  const Quaternion q = Quaternion::LookRotation(flat, Vector3::up());
  Color c{255, 255, 255, static_cast<std::uint8_t>(254 * fade)};
  // The blob is lifted 0.03 along the surface normal, so it doesn't fight with the surface for
  // depth.
  models_[kShadow].seeThrough.push_back(
      InstanceOf(hit.point + hit.normal * 0.03f, q, {size.x * 1.5f, 1, size.z * 1.25f}, c));
}

// Keeps a GPU copy for each component and uploads again only when the mesh's version changes. The
// frame stamp is set first, even for a mesh that ends up not drawn, since Prepare drops the
// entries that lack the current stamp.
void SceneRenderer::AddMesh(const DynamicMesh& mesh, const Offset* offset) {
  Uploaded& u = meshes_[&mesh];
  u.seenFrame = frame_;
  if (u.version != mesh.version()) {
    u.version = mesh.version();
    // The version is recorded before this check, so a malformed mesh is logged once per version
    // and not every frame. A later version that is well formed is drawn again.
    u.refused = !mesh.WellFormed();
    if (u.refused) {
      engine_->log().Error("mesh of " + mesh.gameObject().Path() + " not drawn: its indices name missing vertices");
    } else {
      scratch_.Clear();
      const auto positions = mesh.positions(), normals = mesh.normals();
      const auto alpha = mesh.alpha();
      u.seeThrough = false;
      for (std::size_t i = 0; i < positions.size(); ++i) {
        const float a = std::clamp(alpha[i], 0.0f, 1.0f);
        // One vertex below full alpha moves the whole mesh to the blended pass. The vertex colour
        // is white, so the hue comes entirely from the material's instance colour.
        u.seeThrough = u.seeThrough || a < 1;
        scratch_.vertices.push_back({{positions[i].x, positions[i].y, positions[i].z},
                                     {normals[i].x, normals[i].y, normals[i].z},
                                     Color{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))}});
      }
      u.mesh.Upload(scratch_.vertices, mesh.indices());
      ++meshUploads_;
    }
  }
  // A mesh without indices has nothing to draw and takes no slot in the instance array.
  if (u.refused || mesh.indices().empty()) return;
  const Color color = materials_.Find(mesh.material);
  meshDraws_.push_back({&u, Place(mesh.gameObject(), Vector3::zero(), Vector3::one(), color, offset)});
}

// Effects hang on the direct child named "Body"; if several have that name the last one counts,
// and without one there are none.
void SceneRenderer::AddCarEffects(const CarController& car, const Offset* offset) {
  const GameObject& root = car.gameObject();
  const GameObject* body = nullptr;
  for (const GameObject* child : root.children())
    if (child->name == "Body") body = child;
  if (!body) return;
  // Brake lights glow while braking.
  Vector3 lights[2], size;
  ModelShapes::BrakeLights(car.carTemplate, lights, size);
  if (car.brakeInput > 0)
    for (const Vector3& at : lights)
      Add(kGlow, Place(*body, at - Vector3{0, 0, 0.02f}, size, materials_.Find("brake_light").WithAlpha(255), offset));
  // The nitro's flame from under the rear while boosting.
  if (car.boostInput > 1 && ticks_ > 0) {
    Vector3 at = body->TransformPoint({0, lights[0].y - 0.15f, lights[0].z - 0.2f});
    Vector3 back = -root.forward();
    if (offset) {
      at = offset->Apply(at);
      back = offset->rotation * back;
    }
    // The offset's rotation turns the direction as well as its position moving the start, so the
    // flame leaves the drawn car and not the simulated one.
    particles_.Emit(Particles::Kind::Flame, at, back * 6, 2 * ticks_, materials_.Find("fire"));
  }
}

void SceneRenderer::WatchExplosions(const GameObject& o) {
  // An explosion releases its effect object and shows it: the burst goes off where it appears.
  if (const ExplosionController* e = Live<ExplosionController>(o); e && e->particle) {
    // Each effect object is listed once. The entry stays after its burst, with the flag set, until
    // the scene changes; removing it earlier would let a still visible effect go off again on the
    // next frame.
    const bool known = std::any_of(explosions_.begin(), explosions_.end(),
                                   [&](const Explosion& x) { return x.particle.get() == e->particle.get(); });
    if (!known && explosions_.size() < explosions_.capacity()) explosions_.push_back({e->particle, false});
  }
}

// The caller supplies the storage, and the returned pointer points into it, so it is valid only as
// long as that variable lives. Null means the object is drawn at its simulated pose.
const SceneRenderer::Offset* SceneRenderer::OffsetFor(const GameObject& o, Offset& storage) const {
  return history_ && history_->OffsetOf(o, alpha_, storage) ? &storage : nullptr;
}

// Recursive walk that passes two things down: the drawn-pose offset and the car the subtree
// belongs to. An inactive object ends the walk for everything beneath it.
void SceneRenderer::Collect(const GameObject& o, const Offset* offset, const CarController* car) {
  if (!o.activeInHierarchy()) return;
  // A body's subtree moves with the body's drawn pose.
  Offset own;
  // The nearest body with history wins over one higher up. The storage is in this call's frame,
  // which outlasts the recursion into the children, so they can use the pointer.
  if (const Offset* mine = OffsetFor(o, own)) offset = mine;
  if (const CarController* c = Live<CarController>(o)) {
    car = c;
    AddShadow(*c, offset);
    const bool player = o.CompareTag("Player");
    if (player) playerCar_ = c;
    const Vector3 p = offset ? offset->Apply(o.position()) : o.position();
    const Vector3 f = offset ? offset->rotation * o.forward() : o.forward();
    // The map gets the drawn position and a heading measured from +z towards +x, so a car facing
    // +x has an angle of a quarter turn.
    mapCars_.push_back({p.x, p.z, std::atan2(f.x, f.z), CarColor(*c), player});
    AddCarEffects(*c, offset);
  }
  WatchExplosions(o);
  if (Live<MobileControls>(o)) controlsShown_ = true;
  if (const Minimap* map = Live<Minimap>(o); map && map->target) minimapShown_ = true;
  // Null for a renderer that is switched off as well as for a missing one, so both cases take the
  // fallback colours below.
  const Renderer* renderer = Live<Renderer>(o);
  // A collider without a renderer takes the colour its tag names (the land, the water), else a
  // colour of what it belongs to (a car's trailer, a loose crate).
  Color color = Color::Rgb(0x8a939e);
  const bool land = !renderer && o.CompareTag("Land");
  if (renderer) color = materials_.Find(renderer->material);
  else if (land) color = look_.ground ? Color::Rgb(*look_.ground) : materials_.Find("ground");
  else if (o.CompareTag("Water"))
    color = look_.water ? Color::Rgb(*look_.water, materials_.Find("water").a) : materials_.Find("water");
  else if (car) color = CarColor(*car).Shade(Live<TruckTrailer>(o) ? 0.85f : 0.7f);
  else color = MenuPainter::SpriteColor(const_cast<GameObject&>(o).root().name);
  const bool deck = renderer && renderer->material == "deck";
  // Set as soon as a component has given the object a visible shape; it holds back the plain unit
  // box at the end.
  bool drawn = false;
  for (const auto& c : o.components()) {
    if (const auto* mesh = dynamic_cast<const DynamicMesh*>(c.get()); mesh && mesh->IsAlive() && mesh->enabled()) {
      AddMesh(*mesh, offset);
      drawn = true;
      continue;
    }
    auto* col = dynamic_cast<const Collider*>(c.get());
    if (!col || !col->IsAlive() || !col->enabled()) continue;
    if (auto* wheel = dynamic_cast<const WheelCollider*>(col)) {
      // A tyre where the suspension holds it, turned by its steering and its roll.
      Vector3 p;
      Quaternion q;
      wheel->GetWorldPose(p, q);
      if (offset) {
        p = offset->Apply(p);
        q = offset->rotation * q;
      }
      const float d = 2 * wheel->radius;
      // The axle runs along x, so the width is x and the diameter is y and z. A radius of 0.4
      // gives 0.26 by 0.8 by 0.8.
      models_[kWheel].opaque.push_back(InstanceOf(p, q, {0.65f * wheel->radius, d, d}, Color{}));
      // A sliding tyre smokes (the slips at which it leaves a skid mark).
      if (WheelHit hit; ticks_ > 0 && wheel->GetGroundHit(hit) &&
                        (std::fabs(hit.forwardSlip) > 0.5f || std::fabs(hit.sidewaysSlip) > 0.25f))
        particles_.Emit(Particles::Kind::Smoke, hit.point + hit.normal * 0.2f, Vector3::zero(), ticks_,
                        materials_.Find("smoke"));
      drawn = true;
      continue;
    }
    if (col->isTrigger) {
      // A checkpoint is a gate, a drawn sphere trigger (a coin, a pickup) a solid token;
      // other drawn box triggers are see-through volumes; bare triggers stay unseen.
      if (!renderer) continue;
      if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
        if (const CheckPoint* point = Live<CheckPoint>(o))
          AddGate(o, box->center, box->size, color, point->isFinishPoint, offset);
        else
          AddBox(o, box->center, box->size, color.WithAlpha(std::min<std::uint8_t>(color.a, 90)), offset);
        drawn = true;
      } else if (auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
        // The token is a box as wide and tall as the sphere but a quarter as deep, so it reads as
        // a disc facing along z.
        const float d = 2 * sphere->radius;
        AddBox(o, sphere->center, {d, d, d * 0.25f}, color, offset);
        // A coin sparkles now and then, each at its own moments.
        const Vector3 at = o.TransformPoint(sphere->center);
        // The position sets the phase. A coin at x 12.4 and z 30.7 gets 12 * 7 + 30 * 13 = 474,
        // and sparkles on ticks 9, 32, 55 and so on, every 23 ticks. Prepare has already moved
        // lastTime_ to the current time. A frame that covers several ticks tests only the last of
        // them.
        const auto phase = static_cast<std::int64_t>(std::floor(at.x) * 7 + std::floor(at.z) * 13);
        if (renderer->material == "coin" && ticks_ > 0 && (static_cast<std::int64_t>(lastTime_ * 40) + phase) % 23 == 0)
          particles_.Emit(Particles::Kind::Sparkle, at + Vector3{0, sphere->radius, 0}, Vector3::zero(), 1,
                          materials_.Find("spark"));
        drawn = true;
      }
      continue;
    }
    if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
      // Only the body directly under the car's own object becomes the car mesh; other boxes in the
      // subtree, such as a trailer's, are drawn as boxes in a shade of the car's colour.
      if (car && o.name == "Body" && o.parent() == &car->gameObject()) {
        // A body with a renderer switched off (the hood view) is not drawn.
        const Renderer* look = o.GetComponent<Renderer>();
        // GetComponent is asked here because renderer above is null for a disabled one and
        // couldn't tell it from a body that has none, which is still drawn.
        if (!look || look->enabled()) AddCar(*car, o, box->center, offset);
      }
      else if (!car && o.name == "Body" && o.parent() && Has<VelkSmartAICar>(*o.parent()))
        AddAiCar(*o.parent(), o, box->center, box->size, offset);
      else if (land) Add(kGround, Place(o, box->center, box->size, color, offset));
      else if (deck) {
        AddDeck(o, box->center, box->size, color, offset);
        MapDeck m;
        for (int k = 0; k < 4; ++k) {
          // The corners go round the outline: (-x, -z), (+x, -z), (+x, +z), (-x, +z). Keep this
          // order, since the points then form a simple quadrilateral and not a crossed one.
          const Vector3 corner =
              o.TransformPoint(box->center + Vector3{box->size.x * (k == 1 || k == 2 ? 0.5f : -0.5f), 0,
                                                     box->size.z * (k >= 2 ? 0.5f : -0.5f)});
          m.x[k] = corner.x;
          m.z[k] = corner.z;
        }
        mapDecks_.push_back(m);
      }
      else AddBox(o, box->center, box->size, color, offset);
      drawn = true;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
      const float d = 2 * sphere->radius;
      AddBox(o, sphere->center, {d, d, d}, color, offset);
      drawn = true;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(col)) {
      const float d = 2 * capsule->radius;
      // Draws the box around the capsule: the diameter on two axes and the full height along its
      // direction, 0 for x, 1 for y and anything else for z. Radius 0.5, height 2 and direction 1
      // give 1 by 2 by 1.
      Vector3 size{d, d, d};
      (capsule->direction == 0 ? size.x : capsule->direction == 1 ? size.y : size.z) = capsule->height;
      AddBox(o, capsule->center, size, color, offset);
      drawn = true;
    }
  }
  // An AI car's wheel models stand where its wheel colliders are, which draw the tyres.
  const bool aiWheelModel = renderer && renderer->material == "wheel" && o.parent() && Has<VelkSmartAICar>(*o.parent());
  // An object with a renderer but no shape of its own still shows, as a unit box under its scale.
  if (renderer && !drawn && !aiWheelModel) AddBox(o, Vector3::zero(), Vector3::one(), color, offset);
  // The main camera draws; without one, the first camera found.
  if (const Camera* cam = Live<Camera>(o); cam && (!camera_ || (o.CompareTag("MainCamera") &&
                                                               !camera_->gameObject().CompareTag("MainCamera"))))
    camera_ = cam;
  for (const GameObject* child : o.children()) Collect(*child, offset, car);
}

// Gathers one frame without drawing it and returns false when no camera was found, in which case
// Draw does nothing. Clearing the lists keeps their memory, so a steady scene soon stops
// allocating.
bool SceneRenderer::Prepare(Engine& engine, const std::vector<GameObject*>& roots, const BodyPoseHistory* history) {
  for (Model& m : models_) {
    m.opaque.clear();
    m.seeThrough.clear();
  }
  meshDraws_.clear();
  mapDecks_.clear();
  mapCars_.clear();
  // Effects run on game time: none while paused, all gone with a new scene.
  if (scene_ != engine.activeSceneName()) {
    scene_ = engine.activeSceneName();
    particles_.Clear();
    explosions_.clear();
    // Matching the clock to the new scene makes both the tick count and the particle step zero for
    // this frame, so the time gap between scenes causes no effects.
    lastTime_ = engine.time().time;
  }
  const double now = engine.time().time;
  // Counts how many fortieths of a second were crossed since the last frame. From 1.020 to 1.036
  // the floors are 40 and 41, so one tick; a half-second stall would give 20 and is cut to 4,
  // which limits the burst of particles after it.
  ticks_ = std::clamp(static_cast<int>(std::floor(now * 40) - std::floor(lastTime_ * 40)), 0, 4);
  particles_.Step(static_cast<float>(now - lastTime_));
  // Has to come after the step and before the walk: the step needs the old time, and the coins in
  // Collect read the new one.
  lastTime_ = now;
  playerCar_ = nullptr;
  aiCars_ = 0;
  controlsShown_ = minimapShown_ = false;
  ++frame_;
  engine_ = &engine;
  camera_ = nullptr;
  history_ = history;
  alpha_ = engine.time().interpolationFactor;
  if (sky_ != engine.skybox) sky_ = engine.skybox;
  // The look comes first, so the ground and water take its colours whatever their order.
  look_ = {};
  snowFall_ = nullptr;
  // A separate pass over the whole scene, finished before Collect starts picking colours.
  for (const GameObject* root : roots) FindLook(*root);
  for (const GameObject* root : roots) Collect(*root, nullptr, nullptr);
  if (snowFall_ && ticks_ > 0)
    particles_.Emit(Particles::Kind::Snow, snowFall_->position(), Vector3::zero(), 5 * ticks_, Color::Rgb(0xf4f8ff));
  for (Explosion& x : explosions_)
    if (!x.burst && x.particle && x.particle->activeInHierarchy()) {
      // The flag is set on the first frame the effect object is seen active, so each explosion
      // bursts once, however long its effect stays visible.
      x.burst = true;
      const Vector3 at = x.particle->position();
      particles_.Emit(Particles::Kind::Burst, at, Vector3::zero(), 90, materials_.Find("fire"));
      particles_.Emit(Particles::Kind::Smoke, at, Vector3{0, 2, 0}, 40, materials_.Find("smoke").Shade(0.5f));
    }
  // Particles need the camera's rotation, known only after the walk, and must be added before the
  // instance array is assembled below.
  if (camera_) particles_.Instances(camera_->gameObject().rotation(), models_[kParticle].seeThrough);
  // Meshes whose component is gone give their buffers back.
  if (meshes_.size() > meshDraws_.size())
    std::erase_if(meshes_, [this](const auto& entry) { return entry.second.seenFrame != frame_; });

  // One instance buffer: every model's opaque instances, the meshes', then the see-through ones.
  all_.clear();
  // Each list becomes one unbroken range, recorded by its first index and its length. With 3
  // opaque instances in the first model, 1 in the second and one mesh, the ranges start at 0, 3
  // and 4, and the see-through ones at 5. The lists must not change between here and Draw.
  for (Model& m : models_) {
    m.opaqueFirst = all_.size();
    all_.insert(all_.end(), m.opaque.begin(), m.opaque.end());
  }
  for (MeshDraw& d : meshDraws_) {
    d.first = all_.size();
    all_.push_back(d.instance);
  }
  for (Model& m : models_) {
    m.seeThroughFirst = all_.size();
    all_.insert(all_.end(), m.seeThrough.begin(), m.seeThrough.end());
  }
  instanceCount_ = all_.size();
  return camera_ != nullptr;
}

// Skips inactive subtrees as Collect does. If several looks are active, the last one met replaces
// the earlier ones completely, including colours it leaves unset.
void SceneRenderer::FindLook(const GameObject& o) {
  if (!o.activeSelf()) return;
  if (const WorldLook* look = Live<WorldLook>(o)) look_ = {look->sky, look->ground, look->water};
  if (const SnowController* snow = Live<SnowController>(o); snow && snow->RainFallParticleSystem)
    snowFall_ = snow->RainFallParticleSystem.get();
  for (const GameObject* child : o.children()) FindLook(*child);
}

void SceneRenderer::SkyColors(Color& top, Color& horizon) const {
  // A clear day unless the material names another light; other names tint the day.
  top = Color::Rgb(0x3f7fd0);
  horizon = Color::Rgb(0xb8d4ec);
  if (sky_.find("night") != std::string::npos) {
    top = Color::Rgb(0x0a1030);
    horizon = Color::Rgb(0x2a3560);
  } else if (sky_.find("sunset") != std::string::npos || sky_.find("evening") != std::string::npos) {
    top = Color::Rgb(0x4a4a8a);
    horizon = Color::Rgb(0xf0a060);
  } else if (!sky_.empty() && sky_.find("day") == std::string::npos) {
    const Color tint = MenuPainter::SpriteColor(sky_);
    // An even mix of the day's top colour and the colour of the name; the horizon keeps its day
    // value.
    top = Color{static_cast<std::uint8_t>((top.r + tint.r) / 2), static_cast<std::uint8_t>((top.g + tint.g) / 2),
                static_cast<std::uint8_t>((top.b + tint.b) / 2), 255};
  }
  // Comes last so that a sky colour set by the scene replaces whatever the material's name gave.
  if (look_.sky) {
    // The environment's sky at the top, into a haze at the horizon that takes the ground's tint.
    top = Color::Rgb(*look_.sky);
    const Color haze = look_.ground ? Color::Rgb(*look_.ground) : Color::Rgb(0xfff0e0);
    // One part sky to two parts haze: a red of 60 over a haze red of 255 gives (60 + 510) / 3 =
    // 190. Draw uses the horizon as the fog colour, so far things fade into it.
    horizon = Color{static_cast<std::uint8_t>((top.r + 2 * haze.r) / 3), static_cast<std::uint8_t>((top.g + 2 * haze.g) / 3),
                    static_cast<std::uint8_t>((top.b + 2 * haze.b) / 3), 255};
  }
}

// Called once per pass, and both calls draw from the ranges Prepare laid out. Models go first,
// then the meshes.
void SceneRenderer::DrawModels(bool seeThrough) {
  const GLint pattern = program_.Uniform("pattern");
  for (Model& m : models_) {
    const std::size_t count = seeThrough ? m.seeThrough.size() : m.opaque.size();
    if (count == 0 || (&m == &models_[kWheel] && !drawWheels)) continue;
    glUniform1i(pattern, m.pattern);
    m.mesh.Draw(instanceVbo_, seeThrough ? m.seeThroughFirst : m.opaqueFirst, count);
  }
  // The last model may have left another pattern set, and the meshes need the plain lit one.
  glUniform1i(pattern, 0);
  if (!drawMeshes) return;
  for (const MeshDraw& d : meshDraws_) {
    // A mesh belongs to just one pass: the blended one if its vertices or its material let
    // anything through.
    if ((d.uploaded->seeThrough || d.instance.color.a < 255) != seeThrough) continue;
    if (seeThrough) {
      // Marks lie on the deck: pulled towards the eye so they win the depth test.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1, -2);
    }
    d.uploaded->mesh.Draw(instanceVbo_, d.first, 1);
    // Switched off after each mesh so that the offset doesn't leak into later draws; disabling it
    // when it was never on is harmless.
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

void SceneRenderer::Draw(int pixelWidth, int pixelHeight) {
  // The size check also prevents a division by zero in the aspect ratio, as with a minimised
  // window.
  if (!camera_ || pixelWidth <= 0 || pixelHeight <= 0) return;

  // View: the camera's right, up and forward as the view axes (forward into the screen).
  const GameObject& eyeObject = camera_->gameObject();
  Vector3 eye = eyeObject.position();
  Quaternion q = eyeObject.rotation();
  // A chase camera placed from the car's simulated pose moves with the car's drawn pose, so
  // the car stays steady on screen while the world glides by.
  Offset follow;
  if (const CarCamera* chase = Live<CarCamera>(eyeObject); chase && chase->playerCar)
    for (const GameObject* b = &chase->playerCar->gameObject(); b; b = b->parent())
      if (const Offset* off = OffsetFor(*b, follow)) {
        // The walk starts at the car and climbs its parents until one has an offset. The camera
        // takes that same offset, so the distance and angle between car and camera stay as
        // simulated.
        eye = off->Apply(eye);
        q = off->rotation * q;
        break;
      }
  const Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
  const float nearPlane = 0.3f, farPlane = camera_->farClipPlane;
  // The field of view is the full vertical angle in degrees, so dividing by 360 takes half of it
  // in radians: 60 degrees gives 1 / tan(30°), about 1.73. The aspect ratio then narrows x alone.
  const float t = 1.0f / std::tan(camera_->fieldOfView * 3.14159265f / 360.0f);
  const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
  // These map depth so that a point on the near plane ends at -1 and one on the far plane at 1
  // after the divide by w. The far plane must lie beyond 0.3, or the denominator is zero or
  // negative.
  const float a = (farPlane + nearPlane) / (farPlane - nearPlane), b = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  // Projection of view coordinates (x right, y up, z forward) to clip space, depth in [-1, 1].
  const float view[3][4] = {{r.x, r.y, r.z, -Vector3::Dot(r, eye)},
                            {u.x, u.y, u.z, -Vector3::Dot(u, eye)},
                            {f.x, f.y, f.z, -Vector3::Dot(f, eye)}};
  // Projection and view multiplied out by hand. The fourth row copies the view's forward row, so w
  // is the distance along the view direction; b is added only in the translation column.
  float vp[16];  // column-major for GL
  for (int col = 0; col < 4; ++col) {
    vp[col * 4 + 0] = t / aspect * view[0][col];
    vp[col * 4 + 1] = t * view[1][col];
    vp[col * 4 + 2] = a * view[2][col] + (col == 3 ? b : 0);
    vp[col * 4 + 3] = view[2][col];
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides of each face are drawn, so the winding of the models and dynamic meshes doesn't
  // matter.
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.id());
  glUniformMatrix4fv(program_.Uniform("viewProjection"), 1, GL_FALSE, vp);
  const Vector3 light = Vector3(0.35f, -0.85f, 0.4f).normalized();
  glUniform3f(program_.Uniform("lightDirection"), light.x, light.y, light.z);
  glUniform3f(program_.Uniform("eye"), eye.x, eye.y, eye.z);
  Color top, horizon;
  SkyColors(top, horizon);
  glUniform3f(program_.Uniform("fogColor"), horizon.r / 255.0f, horizon.g / 255.0f, horizon.b / 255.0f);
  // Fog reaches full strength at the far plane's distance, so geometry has faded into the horizon
  // colour before it is clipped there.
  glUniform1f(program_.Uniform("fogDistance"), farPlane);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (all_.size() > instanceCapacity_) {
    // Sizing by the vector's capacity, not its current size, means the GPU buffer grows only when
    // the vector itself has, and not for every added instance.
    instanceCapacity_ = all_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (!all_.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(all_.size() * sizeof(MeshInstance)), all_.data());
    DrawModels(false);
    // See-through things over the opaque ones, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawModels(true);
    // Depth writes have to be back on before the next frame, because glClear leaves the depth
    // buffer untouched while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace vg
