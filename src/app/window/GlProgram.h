// A linked OpenGL shader program, released with its owner.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace vg {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns an empty program and sets `error`.
  static GlProgram Build(const char* vertexSource, const char* fragmentSource, std::string& error);

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace vg
