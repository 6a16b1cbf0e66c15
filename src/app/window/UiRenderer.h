// Draws flat and textured quads in window pixels (y down), batched into one vertex buffer
// and flushed when the texture changes. The 2D layer of the window: widgets and text.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "app/window/Color.h"
#include "app/window/GlProgram.h"
#include "platform/ui/Rect.h"

namespace vg {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Creates the GL objects; returns an error text, empty on success.
  std::string Init();

  void Begin(int pixelWidth, int pixelHeight);
  void Fill(const Rect& r, Color c) { Quad(r, c, c, white_); }
  void Gradient(const Rect& r, Color top, Color bottom) { Quad(r, top, bottom, white_); }
  // A texture stretched over r, multiplied by the tint.
  void Texture(GLuint texture, const Rect& r, Color tint) { Quad(r, tint, tint, texture); }
  // A rectangle's outline, `width` pixels thick inside it.
  void Outline(const Rect& r, float width, Color c);
  // Flat shapes for symbols and gauges, in window pixels.
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c);
  // A ring between two radii over an arc, angles in degrees clockwise from straight up; a
  // zero inner radius fills the sector.
  void Arc(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees, Color c);
  void Disc(float cx, float cy, float radius, Color c) { Arc(cx, cy, 0, radius, 0, 360, c); }
  // A straight stroke `width` pixels wide.
  void Line(float x0, float y0, float x1, float y1, float width, Color c);
  void End();

 private:
  struct Vertex {
    float x, y, u, v;
    Color color;
  };
  void Quad(const Rect& r, Color top, Color bottom, GLuint texture);
  void Flush();

  GlProgram program_;
  GLint screenUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint boundTexture_ = 0;
  std::vector<Vertex> vertices_;
  std::size_t capacity_ = 0;  // vertices the buffer holds
};

}  // namespace vg
