// Boxes with a directional light and a sky, seen through the scene's camera.
#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/window/MenuPainter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace vg {
namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 row0;
layout(location = 3) in vec4 row1;
layout(location = 4) in vec4 row2;
layout(location = 5) in vec4 color;
uniform mat4 viewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  mat4 model = transpose(mat4(row0, row1, row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(model) * normal);
  vColor = color;
  gl_Position = viewProjection * world;
}
)";
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 lightDirection;
uniform vec3 eye;
uniform vec3 fogColor;
uniform float fogDistance;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -lightDirection), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = vColor.rgb * (0.28 + 0.22 * sky + 0.65 * diffuse);
  float fog = clamp(length(vWorld - eye) / fogDistance, 0.0, 1.0);
  fragColor = vec4(mix(lit, fogColor, fog * fog), vColor.a);
}
)";

// A unit cube centred on the origin: position and face normal per vertex.
constexpr float kCube[] = {
    // +x
    .5f, -.5f, -.5f, 1, 0, 0, .5f, .5f, -.5f, 1, 0, 0, .5f, .5f, .5f, 1, 0, 0,
    .5f, -.5f, -.5f, 1, 0, 0, .5f, .5f, .5f, 1, 0, 0, .5f, -.5f, .5f, 1, 0, 0,
    // -x
    -.5f, -.5f, .5f, -1, 0, 0, -.5f, .5f, .5f, -1, 0, 0, -.5f, .5f, -.5f, -1, 0, 0,
    -.5f, -.5f, .5f, -1, 0, 0, -.5f, .5f, -.5f, -1, 0, 0, -.5f, -.5f, -.5f, -1, 0, 0,
    // +y
    -.5f, .5f, -.5f, 0, 1, 0, -.5f, .5f, .5f, 0, 1, 0, .5f, .5f, .5f, 0, 1, 0,
    -.5f, .5f, -.5f, 0, 1, 0, .5f, .5f, .5f, 0, 1, 0, .5f, .5f, -.5f, 0, 1, 0,
    // -y
    -.5f, -.5f, .5f, 0, -1, 0, -.5f, -.5f, -.5f, 0, -1, 0, .5f, -.5f, -.5f, 0, -1, 0,
    -.5f, -.5f, .5f, 0, -1, 0, .5f, -.5f, -.5f, 0, -1, 0, .5f, -.5f, .5f, 0, -1, 0,
    // +z
    .5f, -.5f, .5f, 0, 0, 1, .5f, .5f, .5f, 0, 0, 1, -.5f, .5f, .5f, 0, 0, 1,
    .5f, -.5f, .5f, 0, 0, 1, -.5f, .5f, .5f, 0, 0, 1, -.5f, -.5f, .5f, 0, 0, 1,
    // -z
    -.5f, -.5f, -.5f, 0, 0, -1, -.5f, .5f, -.5f, 0, 0, -1, .5f, .5f, -.5f, 0, 0, -1,
    -.5f, -.5f, -.5f, 0, 0, -1, .5f, .5f, -.5f, 0, 0, -1, .5f, -.5f, -.5f, 0, 0, -1,
};

// Colours of the materials the levels name; any other gets a colour of its name.
Color MaterialColor(const std::string& material) {
  struct Known {
    const char* name;
    std::uint32_t rgb;
  };
  static constexpr Known kKnown[] = {
      {"ground", 0x5f8f4e},     {"deck", 0x6d7580},   {"rail", 0xd9dde3},      {"wall", 0xb5573f},
      {"hurdle", 0xe0a030},     {"water", 0x2f6fb0},  {"checkpoint", 0xffd23c}, {"start_gate", 0xeeeeee},
      {"coin", 0xffc400},       {"crate", 0xa0703c},  {"guide_arrow", 0x3cd2ff}, {"confetti", 0xff5fa0},
  };
  for (const Known& k : kKnown)
    if (material == k.name) return Color::Rgb(k.rgb);
  return MenuPainter::SpriteColor(material);
}

template <class T>
const T* Live(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && t->IsAlive() && t->enabled()) return t;
  return nullptr;
}
}  // namespace

SceneRenderer::~SceneRenderer() {
  if (cubeVbo_) glDeleteBuffers(1, &cubeVbo_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::string SceneRenderer::Init() {
  std::string error;
  program_ = GlProgram::Build(kVertex, kFragment, error);
  if (!program_) return error;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &cubeVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, cubeVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCube, kCube, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint i = 2; i <= 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  PointInstances(0);
  glBindVertexArray(0);
  instances_.reserve(1024);
  return {};
}

void SceneRenderer::PointInstances(std::size_t first) {
  const std::size_t base = first * sizeof(Instance);
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + i * 4 * sizeof(float)));
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
}

void SceneRenderer::AddBox(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset) {
  const Vector3 scale = Vector3::Scale(o.lossyScale(), size);
  Quaternion q = o.rotation();
  Vector3 c = o.TransformPoint(center);
  if (offset) {
    q = offset->rotation * q;
    c = offset->Apply(c);
  }
  const Vector3 ax = q * Vector3::right() * scale.x, ay = q * Vector3::up() * scale.y,
                az = q * Vector3::forward() * scale.z;
  Instance in{{ax.x, ay.x, az.x, c.x, ax.y, ay.y, az.y, c.y, ax.z, ay.z, az.z, c.z}, color};
  (color.a == 255 ? instances_ : seeThrough_).push_back(in);
}

const SceneRenderer::Offset* SceneRenderer::OffsetFor(const GameObject& o, Offset& storage) const {
  return history_ && history_->OffsetOf(o, alpha_, storage) ? &storage : nullptr;
}

void SceneRenderer::Collect(const GameObject& o, const Offset* offset) {
  if (!o.activeInHierarchy()) return;
  // A body's subtree moves with the body's drawn pose.
  Offset own;
  if (const Offset* mine = OffsetFor(o, own)) offset = mine;
  const Renderer* renderer = Live<Renderer>(o);
  // A collider without a renderer takes the colour its tag names (the land, the water), else a
  // colour of what it belongs to (a car's body stand-in).
  Color color = Color::Rgb(0x8a939e);
  if (renderer) color = MaterialColor(renderer->material);
  else if (o.CompareTag("Land")) color = MaterialColor("ground");
  else if (o.CompareTag("Water")) color = MaterialColor("water");
  else color = MenuPainter::SpriteColor(const_cast<GameObject&>(o).root().name);
  bool drawn = false;
  for (const auto& c : o.components()) {
    auto* col = dynamic_cast<const Collider*>(c.get());
    if (!col || !col->IsAlive() || !col->enabled()) continue;
    if (auto* wheel = dynamic_cast<const WheelCollider*>(col)) {
      // A tyre where the suspension holds it, turned by its steering and its roll.
      Vector3 p;
      Quaternion q;
      wheel->GetWorldPose(p, q);
      const float d = 2 * wheel->radius;
      const Vector3 ax = q * Vector3::right() * (0.6f * wheel->radius), ay = q * Vector3::up() * d,
                    az = q * Vector3::forward() * d;
      Instance in{{ax.x, ay.x, az.x, p.x, ax.y, ay.y, az.y, p.y, ax.z, ay.z, az.z, p.z}, Color::Rgb(0x22252a)};
      if (offset) {
        const Vector3 c = offset->Apply(p);
        const Vector3 rx = offset->rotation * ax, ry = offset->rotation * ay, rz = offset->rotation * az;
        in = {{rx.x, ry.x, rz.x, c.x, rx.y, ry.y, rz.y, c.y, rx.z, ry.z, rz.z, c.z}, in.color};
      }
      instances_.push_back(in);
      drawn = true;
      continue;
    }
    if (col->isTrigger) {
      // A drawn box trigger (a checkpoint) is a see-through volume, a drawn sphere trigger (a
      // coin, a pickup) a solid token; bare triggers stay unseen.
      if (!renderer) continue;
      if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
        AddBox(o, box->center, box->size, color.WithAlpha(90), offset);
        drawn = true;
      } else if (auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
        const float d = 2 * sphere->radius;
        AddBox(o, sphere->center, {d, d, d * 0.25f}, color, offset);
        drawn = true;
      }
      continue;
    }
    if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
      AddBox(o, box->center, box->size, color, offset);
      drawn = true;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
      const float d = 2 * sphere->radius;
      AddBox(o, sphere->center, {d, d, d}, color, offset);
      drawn = true;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(col)) {
      const float d = 2 * capsule->radius;
      Vector3 size{d, d, d};
      (capsule->direction == 0 ? size.x : capsule->direction == 1 ? size.y : size.z) = capsule->height;
      AddBox(o, capsule->center, size, color, offset);
      drawn = true;
    }
  }
  if (renderer && !drawn) AddBox(o, Vector3::zero(), Vector3::one(), color, offset);
  // The main camera draws; without one, the first camera found.
  if (const Camera* cam = Live<Camera>(o); cam && (!camera_ || (o.CompareTag("MainCamera") &&
                                                               !camera_->gameObject().CompareTag("MainCamera"))))
    camera_ = cam;
  for (const GameObject* child : o.children()) Collect(*child, offset);
}

bool SceneRenderer::Prepare(const Engine& engine, const std::vector<GameObject*>& roots,
                            const BodyPoseHistory* history) {
  instances_.clear();
  seeThrough_.clear();
  camera_ = nullptr;
  history_ = history;
  alpha_ = engine.time().interpolationFactor;
  if (sky_ != engine.skybox) sky_ = engine.skybox;
  for (const GameObject* root : roots) Collect(*root, nullptr);
  // Opaque boxes first, then the see-through ones, in one buffer.
  opaqueCount_ = instances_.size();
  instances_.insert(instances_.end(), seeThrough_.begin(), seeThrough_.end());
  return camera_ != nullptr;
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
    top = Color{static_cast<std::uint8_t>((top.r + tint.r) / 2), static_cast<std::uint8_t>((top.g + tint.g) / 2),
                static_cast<std::uint8_t>((top.b + tint.b) / 2), 255};
  }
}

void SceneRenderer::Draw(int pixelWidth, int pixelHeight) {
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
        eye = off->Apply(eye);
        q = off->rotation * q;
        break;
      }
  const Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
  const float nearPlane = 0.3f, farPlane = camera_->farClipPlane;
  const float t = 1.0f / std::tan(camera_->fieldOfView * 3.14159265f / 360.0f);
  const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
  const float a = (farPlane + nearPlane) / (farPlane - nearPlane), b = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  // Projection of view coordinates (x right, y up, z forward) to clip space, depth in [-1, 1].
  const float view[3][4] = {{r.x, r.y, r.z, -Vector3::Dot(r, eye)},
                            {u.x, u.y, u.z, -Vector3::Dot(u, eye)},
                            {f.x, f.y, f.z, -Vector3::Dot(f, eye)}};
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
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.id());
  glUniformMatrix4fv(program_.Uniform("viewProjection"), 1, GL_FALSE, vp);
  const Vector3 light = Vector3(0.35f, -0.85f, 0.4f).normalized();
  glUniform3f(program_.Uniform("lightDirection"), light.x, light.y, light.z);
  glUniform3f(program_.Uniform("eye"), eye.x, eye.y, eye.z);
  Color top, horizon;
  SkyColors(top, horizon);
  glUniform3f(program_.Uniform("fogColor"), horizon.r / 255.0f, horizon.g / 255.0f, horizon.b / 255.0f);
  glUniform1f(program_.Uniform("fogDistance"), farPlane);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (instances_.size() > instanceCapacity_) {
    instanceCapacity_ = instances_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (!instances_.empty()) {
    // Opaque boxes first, then the see-through ones over them without writing depth.
    const auto opaque = static_cast<GLsizei>(opaqueCount_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, opaque);
    if (opaque < static_cast<GLsizei>(instances_.size())) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      // The instance attributes start at the first see-through box (base instances need GL 4.2).
      PointInstances(static_cast<std::size_t>(opaque));
      glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(instances_.size()) - opaque);
      PointInstances(0);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace vg
