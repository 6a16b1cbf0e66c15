// The 2D quad batcher.
#include "app/window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vg {
namespace {
// Maps pixels with y down to clip space with y up: on an 800 by 600 screen, (200, 150) becomes
// (-0.5, 0.5).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
out vec4 fragColor;
void main() { fragColor = texture(image, vUv) * vColor; }
)";
}  // namespace

// Must run while the GL context is current. The ids stay 0 until Init makes the objects, so a
// renderer whose Init failed deletes nothing it never had.
UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
}

std::string UiRenderer::Init() {
  std::string error;
  program_ = GlProgram::Build(kVertex, kFragment, error);
  if (!program_) return error;
  screenUniform_ = program_.Uniform("screen");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this moment, so vbo_ has to be bound before the
  // attribute pointers are set. Flush later resizes the same buffer object, which keeps these
  // pointers valid.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  // A single white texel lets flat shapes use the same shader as text: the texture yields 1 and
  // the vertex colour passes through unchanged. It also lets them share a batch.
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  vertices_.reserve(6 * 2048);
  return {};
}

// Sets all the GL state that Flush relies on, because other drawing may have changed it. Vertices
// still queued are dropped, so an earlier batch must be closed with End first.
void UiRenderer::Begin(int pixelWidth, int pixelHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screenUniform_, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
  glUniform1i(program_.Uniform("image"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  boundTexture_ = white_;
  vertices_.clear();
}

void UiRenderer::Quad(const Rect& r, Color top, Color bottom, GLuint texture) {
  if (r.width <= 0 || r.height <= 0) return;
  // A batch has one texture, so what is queued must be drawn with the old one before switching.
  // Drawing order is kept, at the cost of a draw call for each change.
  if (texture != boundTexture_) {
    Flush();
    boundTexture_ = texture;
  }
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const Vertex a{x0, y0, 0, 0, top}, b{x1, y0, 1, 0, top}, c{x1, y1, 1, 1, bottom}, d{x0, y1, 0, 1, bottom};
  // Two triangles sharing the diagonal from top left to bottom right; culling is off, so the
  // winding does not matter.
  for (const Vertex& v : {a, b, c, a, c, d}) vertices_.push_back(v);
}

void UiRenderer::Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
  if (boundTexture_ != white_) {
    Flush();
    boundTexture_ = white_;
  }
  for (const Vertex& v : {Vertex{ax, ay, 0, 0, c}, Vertex{bx, by, 0, 0, c}, Vertex{cx, cy, 0, 0, c}})
    vertices_.push_back(v);
}

void UiRenderer::Arc(float cx, float cy, float inner, float outer, float from, float to, Color c) {
  constexpr float kDegrees = 3.14159265f / 180;
  // About one segment per ten degrees, and at least two: a full circle gets 37, a 5 degree arc
  // gets 2.
  const int segments = std::max(2, static_cast<int>(std::fabs(to - from) / 10) + 1);
  for (int i = 0; i < segments; ++i) {
    const float a0 = (from + (to - from) * static_cast<float>(i) / static_cast<float>(segments)) * kDegrees;
    const float a1 = (from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(segments)) * kDegrees;
    // With y down, the negated cosine puts 0 degrees straight up, and 90 degrees gives (1, 0), to
    // the right, hence clockwise.
    const float s0 = std::sin(a0), c0 = -std::cos(a0), s1 = std::sin(a1), c1 = -std::cos(a1);
    Triangle(cx + s0 * outer, cy + c0 * outer, cx + s1 * outer, cy + c1 * outer, cx + s1 * inner, cy + c1 * inner, c);
    // With a zero inner radius this second triangle would collapse to a line, so a sector needs
    // only the first.
    if (inner > 0)
      Triangle(cx + s0 * outer, cy + c0 * outer, cx + s1 * inner, cy + c1 * inner, cx + s0 * inner, cy + c0 * inner, c);
  }
}

void UiRenderer::Line(float x0, float y0, float x1, float y1, float width, Color c) {
  const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return;
  // Half the width along the stroke's normal: from (0, 0) to (10, 0) at width 2 this is (0, 1), so
  // the stroke covers y from -1 to 1. The zero length return above keeps the division valid.
  const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  Triangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, c);
  Triangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, c);
}

void UiRenderer::Outline(const Rect& r, float w, Color c) {
  Fill({r.x, r.y, r.width, w}, c);
  Fill({r.x, r.y + r.height - w, r.width, w}, c);
  // The sides leave out the corners already covered by the top and bottom strips, so a translucent
  // colour is not blended twice there. A 40 pixel high box with w 2 has sides of 36.
  Fill({r.x, r.y + w, w, r.height - 2 * w}, c);
  Fill({r.x + r.width - w, r.y + w, w, r.height - 2 * w}, c);
}

void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, boundTexture_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  // Grows to the vector's capacity rather than its size, so the buffer is reallocated only when
  // the vector itself has grown past it.
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

void UiRenderer::End() {
  Flush();
  glBindVertexArray(0);
}

}  // namespace vg
