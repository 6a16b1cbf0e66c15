// Boxes with a directional light and a sky, seen through the scene's camera.
#include "app/window/SceneRenderer.h"

#include <cmath>
#include <cstddef>

#include "app/window/MenuPainter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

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
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, model) + i * 4 * sizeof(float)));
    glVertexAttribDivisor(2 + i, 1);
  }
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance),
                        reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(5, 1);
  glBindVertexArray(0);
  instances_.reserve(1024);
  return {};
}

void SceneRenderer::AddBox(const GameObject& o, Vector3 center, Vector3 size, Color color) {
  const Vector3 scale = Vector3::Scale(o.lossyScale(), size);
  const Quaternion q = o.rotation();
  const Vector3 c = o.TransformPoint(center);
  const Vector3 ax = q * Vector3::right() * scale.x, ay = q * Vector3::up() * scale.y,
                az = q * Vector3::forward() * scale.z;
  Instance in{{ax.x, ay.x, az.x, c.x, ax.y, ay.y, az.y, c.y, ax.z, ay.z, az.z, c.z}, color};
  instances_.push_back(in);
}

void SceneRenderer::Collect(const GameObject& o) {
  if (!o.activeInHierarchy()) return;
  const Renderer* renderer = Live<Renderer>(o);
  const Color color = renderer ? MenuPainter::SpriteColor(renderer->material) : Color::Rgb(0x8a939e);
  bool drawn = false;
  for (const auto& c : o.components()) {
    auto* col = dynamic_cast<const Collider*>(c.get());
    if (!col || !col->IsAlive() || !col->enabled() || col->isTrigger) continue;
    if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
      AddBox(o, box->center, box->size, color);
      drawn = true;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
      const float d = 2 * sphere->radius;
      AddBox(o, sphere->center, {d, d, d}, color);
      drawn = true;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(col)) {
      const float d = 2 * capsule->radius;
      Vector3 size{d, d, d};
      (capsule->direction == 0 ? size.x : capsule->direction == 1 ? size.y : size.z) = capsule->height;
      AddBox(o, capsule->center, size, color);
      drawn = true;
    }
  }
  if (renderer && !drawn) AddBox(o, Vector3::zero(), Vector3::one(), color);
  if (!camera_)
    if (const Camera* cam = Live<Camera>(o)) camera_ = cam;
  for (const GameObject* child : o.children()) Collect(*child);
}

bool SceneRenderer::Draw(const Engine& engine, int pixelWidth, int pixelHeight) {
  instances_.clear();
  camera_ = nullptr;
  for (const GameObject* root : engine.roots()) Collect(*root);
  if (!camera_ || pixelWidth <= 0 || pixelHeight <= 0) return false;

  // View: the camera's right, up and forward as the view axes (forward into the screen).
  const GameObject& eyeObject = camera_->gameObject();
  const Vector3 eye = eyeObject.position();
  const Quaternion q = eyeObject.rotation();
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
  glUniform3f(program_.Uniform("fogColor"), 0.72f, 0.83f, 0.93f);
  glUniform1f(program_.Uniform("fogDistance"), farPlane);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (instances_.size() > instanceCapacity_) {
    instanceCapacity_ = instances_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (!instances_.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(instances_.size()));
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  return true;
}

}  // namespace vg
