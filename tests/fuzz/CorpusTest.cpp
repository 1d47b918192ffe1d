// Every input kept in tests/fuzz/corpus/<reader>/ (the seeds and every input that ever crashed a
// reader) run once through its reader, so a fixed crash stays fixed in the ordinary test run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzReaders.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles(const std::string& reader) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(TF_SOURCE_DIR) / "tests/fuzz/corpus" / reader;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CorpusTest : public ::testing::TestWithParam<fuzz::Reader> {};

TEST_P(CorpusTest, EveryKeptInputIsReadWithoutAFinding) {
  const fuzz::Reader& reader = GetParam();
  fuzz::Prepare();
  const std::vector<fs::path> files = CorpusFiles(reader.name);
  ASSERT_FALSE(files.empty()) << "no corpus for " << reader.name;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_NO_THROW(reader.read(Bytes(file)));
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusTest, ::testing::ValuesIn(fuzz::Readers()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
