/*
 * Compiles and links shader pairs in two steps, so that several programs can be under way in the
 * driver at once. Start issues the compile and link calls and keeps the handles; Finish reads the
 * link status, fetches logs only on failure, and drops the stages. StartPrograms and
 * FinishPrograms run those steps over a list, joined by the count of programs started. A handle of
 * 0 means nothing is owned, which moves and Release rely on.
 */
#include "platform/gl/GlProgram.h"

#include <utility>
#include <vector>

namespace platform::gl {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing zero and is 0 when there is no log, so at least one zeroed byte
  // keeps data() a valid C string.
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

// The source is left with zeros, so its destructor deletes nothing that now belongs here.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      vertex_(std::exchange(other.vertex_, 0)),
      fragment_(std::exchange(other.fragment_, 0)),
      name_(std::move(other.name_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Moving onto itself would otherwise release the very handles about to be taken.
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
    vertex_ = std::exchange(other.vertex_, 0);
    fragment_ = std::exchange(other.fragment_, 0);
    name_ = std::move(other.name_);
  }
  return *this;
}

// Zeroing each handle makes a second call harmless, and an empty object makes no GL call here. The
// stages are nonzero only between Start and Finish, so this also abandons a build halfway.
void GlProgram::Release() {
  if (id_ != 0) glDeleteProgram(id_);
  id_ = 0;
  if (vertex_ != 0) glDeleteShader(vertex_);
  if (fragment_ != 0) glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  return Start(name, vertexSource, fragmentSource, error) && Finish(error);
}

bool GlProgram::Start(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  Release();
  std::string ignored;
  if (error == nullptr) error = &ignored;
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, error);
  if (vs == 0) return false;
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fs == 0) {
    // The members are set only once both stages exist, so nothing else would delete this vertex
    // shader.
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  id_ = program;
  vertex_ = vs;
  fragment_ = fs;
  name_ = std::string(name);
  return true;
}

bool GlProgram::Finish(std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The vertex stage is asked first and ends the search if it failed; the link log is used only
    // when both stages compiled.
    if (!StageFailed(name_, GL_VERTEX_SHADER, vertex_, error) &&
        !StageFailed(name_, GL_FRAGMENT_SHADER, fragment_, error)) {
      *error = "GL: " + name_ + " program does not link: " + ProgramLog(id_);
    }
  }
  // The program keeps the compiled stages alive for as long as it needs them.
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  if (ok != GL_TRUE) Release();
  return ok == GL_TRUE;
}

std::size_t StartPrograms(std::span<const GlProgramSource> sources, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::size_t started = 0;
  for (const GlProgramSource& source : sources) {
    if (!source.program->Start(source.name, source.vertexSource, source.fragmentSource, error)) {
      break;
    }
    ++started;
  }
  return started;
}

bool FinishPrograms(std::span<const GlProgramSource> sources, std::size_t started,
                    std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  // With 5 sources and 3 started, ok begins false: the text from the failed start stays in *error,
  // the 3 are still finished, and the release below empties all 5.
  bool ok = started == sources.size();
  // Every started program is finished, also after a failure, so that none keeps its stages.
  for (std::size_t i = 0; i < started && i < sources.size(); ++i) {
    std::string why;
    if (!sources[i].program->Finish(&why) && ok) {
      ok = false;
      *error = why;
    }
  }
  if (!ok) {
    for (const GlProgramSource& source : sources) source.program->Release();
  }
  return ok;
}

bool BuildPrograms(std::initializer_list<GlProgramSource> sources, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  const std::span<const GlProgramSource> list(sources.begin(), sources.size());
  // The start runs first, as an argument of the finish; list stays valid because the caller's
  // initializer_list outlives this call.
  return FinishPrograms(list, StartPrograms(list, error), error);
}

GLint GlProgram::Uniform(const char* uniformName) const {
  // Asking about program 0 would raise a GL error, so an empty object answers -1 itself.
  return id_ == 0 ? -1 : glGetUniformLocation(id_, uniformName);
}

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace platform::gl
