// Every saved fuzzing input and every example report, formatted with each combination of
// options: none may crash, and each must either format or fail with exactly one message; parsed
// on a second thread, each gives exactly what it gives on one.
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
    // In small blocks, where texts and tags are cut, on one thread and on two.
    FormatResult one;
    one.ok = FormatXmlInto(content.str(), one.sink, TestOptions(), &one.messages,
                           Xml_NotifyingParser::Threading::SameThread, 7);
    RecordingSink sink;
    std::vector<Qv_Message> messages;
    const bool ok = FormatXmlInto(content.str(), sink, TestOptions(), &messages,
                                  Xml_NotifyingParser::Threading::SeparateThread, 7);
    EXPECT_EQ(one.ok, ok) << path;
    EXPECT_EQ(one.Text(), sink.Text()) << path;
    ASSERT_EQ(one.messages.size(), messages.size()) << path;
    if (!messages.empty()) {
      EXPECT_EQ(one.messages[0].text.str(), messages[0].text.str()) << path;
    }
  }
}

} // namespace
