// Shader compilation with the driver's log on failure.
#include "app/window/GlProgram.h"

#include <utility>
#include <vector>

namespace vg {

// Compiles a vertex and a fragment shader, links them and hands the result over as a move-only
// owner of the program id. Id 0 means empty, which is what Build returns after any failed stage,
// with the driver's log in the error text.
GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  // The old program passes to o and is deleted by its destructor.
  std::swap(id_, o.id_);
  return *this;
}

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so data() is a terminated string even when the driver reports an
    // empty log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string("shader does not compile: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GlProgram p;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return p;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return p;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(id);
    return p;
  }
  p.id_ = id;
  return p;
}

}  // namespace vg
