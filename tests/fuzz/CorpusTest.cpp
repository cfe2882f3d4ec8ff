// Every saved fuzzing input and every example report, formatted with each combination of
// options: none may crash, and each must either format or fail with exactly one message.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingSink.h"

namespace {

std::vector<std::string> FilesIn(const std::string &dir) {
  std::vector<std::string> paths;
  if (DIR *handle = opendir(dir.c_str())) {
    while (dirent *entry = readdir(handle)) {
      if (entry->d_name[0] != '.')
        paths.push_back(dir + "/" + entry->d_name);
    }
    closedir(handle);
  }
  return paths;
}

TEST(Corpus, EveryInputFormatsOrFailsWithOneMessage) {
  std::vector<std::string> inputs = FilesIn(std::string(QV_SOURCE_DIR) + "/fuzz/corpus");
  for (const std::string &example : FilesIn(std::string(QV_SOURCE_DIR) + "/examples"))
    inputs.push_back(example);
  ASSERT_FALSE(inputs.empty());
  for (const std::string &path : inputs) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    for (int bits = 0; bits < 8; ++bits) {
      TestOptions options;
      options.hidePhysicalResources = bits & 1;
      options.hideStatistics = bits & 2;
      options.hideLocationColumn = bits & 4;
      FormatResult result = FormatXml(content.str(), options);
      EXPECT_EQ(result.ok ? 0u : 1u, result.messages.size()) << path;
    }
  }
}

} // namespace
