#pragma once
// A linked GLSL ES 3.00 program. Build compiles both stages and links them; on failure the error
// names the program, the stage and carries the driver's own log, and the object stays empty (id()
// is 0), so Init of a pass can hand the message straight to its caller.
//
// Needs a current GL context for Build, Uniform, Use and destruction. Move-only: the GL name has
// exactly one owner.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/gl/GlApi.h"

namespace platform::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // `name` only labels messages ("mesh", "ui text"). The sources are complete shaders, starting
  // with "#version 300 es". False with *error set when a stage does not compile or the program does
  // not link; any previous program of this object is released either way.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string* error);

  // The two halves of Build, for building several programs at once (BuildPrograms): Start hands
  // both stages and the link to the driver without waiting for any of it; Finish asks whether the
  // link succeeded, the one query that waits for the driver, and on failure releases the program
  // and sets *error as Build does. Finish only after a Start that answered true.
  bool Start(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  bool Finish(std::string* error);

  // The location of a uniform, or -1 when the program has none by that name (the driver drops
  // unused uniforms, so -1 is not an error; glUniform* ignores it).
  GLint Uniform(const char* uniformName) const;
  void Use() const;
  GLuint id() const { return id_; }
  void Release();

 private:
  GLuint id_ = 0;
  // Between Start and Finish: the stages (asked about only when the link failed) and the label.
  GLuint vertex_ = 0, fragment_ = 0;
  std::string name_;
};

struct GlProgramSource {
  GlProgram* program;
  std::string_view name;
  const char* vertexSource;
  const char* fragmentSource;
};

// Builds every program of the list as Build does, but starts all of them before it waits on any,
// so that the driver (in a browser, another process, which may compile them side by side) has
// them all at once and the caller waits once instead of once per program. False with *error set
// for the first that fails, in the list's order; every program of the list is then left empty.
bool BuildPrograms(std::initializer_list<GlProgramSource> sources, std::string* error);

// The two halves of BuildPrograms, for a caller with work of its own to do while the driver
// compiles. StartPrograms answers how many of the list it started: all of them, or those before
// the first that could not start, with *error set. FinishPrograms takes the same list and that
// count, waits for the started ones and answers as BuildPrograms does (a failed start counts as
// the first failure); on false every program of the list is left empty.
std::size_t StartPrograms(std::span<const GlProgramSource> sources, std::string* error);
bool FinishPrograms(std::span<const GlProgramSource> sources, std::size_t started,
                    std::string* error);

}  // namespace platform::gl
