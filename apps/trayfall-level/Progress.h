#pragma once
// A progress line for long runs over many files: "solve 12/100 assets/levels/12.json", rewritten in
// place on a terminal and cleared when done. When standard error is not a terminal it prints
// nothing, so logs and pipes stay clean.

#include <cstdio>
#include <string>

#include <unistd.h>

namespace level_tool {

class Progress {
 public:
  Progress(const char* verb, std::size_t total)
      : verb_(verb), total_(total), shown_(total > 1 && isatty(fileno(stderr))) {}
  ~Progress() { Clear(); }

  void Show(std::size_t done, const std::string& current) {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K%s %zu/%zu %s", verb_, done, total_, current.c_str());
    std::fflush(stderr);
  }
  // Before printing a result line, so it does not mix with the progress line.
  void Clear() {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }

 private:
  const char* verb_;
  std::size_t total_;
  bool shown_;
};

}  // namespace level_tool
