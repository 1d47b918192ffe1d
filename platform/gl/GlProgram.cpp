#include "platform/gl/GlProgram.h"

#include <utility>
#include <vector>

namespace platform::gl {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

// 0 on failure, with *error naming the program and the stage.
GLuint Compile(std::string_view name, GLenum stage, const char* source, std::string* error) {
  const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  GLuint shader = glCreateShader(stage);
  if (shader == 0) {
    *error = "GL: " + std::string(name) + " " + stageName +
             " shader: glCreateShader failed (no current GL context?)";
    return 0;
  }
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Why a stage failed, asked only once the program did not link: every status query waits for the
// GPU (in a browser, a round trip to another process), so a program that links costs one.
bool StageFailed(std::string_view name, GLenum stage, GLuint shader, std::string* error) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return false;
  *error = "GL: " + std::string(name) + " " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
           " shader does not compile: " + ShaderLog(shader);
  return true;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void GlProgram::Release() {
  if (id_ != 0) glDeleteProgram(id_);
  id_ = 0;
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  Release();
  std::string ignored;
  if (error == nullptr) error = &ignored;
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, error);
  if (vs == 0) return false;
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (!StageFailed(name, GL_VERTEX_SHADER, vs, error) &&
        !StageFailed(name, GL_FRAGMENT_SHADER, fs, error)) {
      *error = "GL: " + std::string(name) + " program does not link: " + ProgramLog(program);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    return false;
  }
  // The program keeps the compiled stages alive for as long as it needs them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  id_ = program;
  return true;
}

GLint GlProgram::Uniform(const char* uniformName) const {
  return id_ == 0 ? -1 : glGetUniformLocation(id_, uniformName);
}

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace platform::gl
