// Files the tests read: the bundled example report and its golden output, and whole files as
// bytes. QV_SOURCE_DIR is defined for every test program.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline const std::string kExample = std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml";
inline const std::string kGolden = std::string(QV_SOURCE_DIR) + "/examples/demo-report.txt";
