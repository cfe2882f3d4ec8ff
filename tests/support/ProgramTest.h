// Test support: tests that run the qv-report program (QV_CLI_PATH) in a shell, each in a fresh
// temporary folder that holds its files and what the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "TestFiles.h"

struct ProgramRun {
  int exitCode;
  std::string out;
  std::string err;
};

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv_program_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

  std::string Path(const std::string &name) const { return m_dir + "/" + name; }
  // Writes `text` as the file `name` of the folder; returns its path.
  std::string Write(const std::string &name, const std::string &text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

  // Runs the program with `arguments` (shell words), standard input empty; `redirections` come
  // last, so they can replace those of standard output and error.
  ProgramRun Run(const std::string &arguments, const std::string &redirections = "") const {
    const std::string command = "'" + m_cli + "' " + arguments + " >'" + Path("stdout") + "' 2>'" +
                                Path("stderr") + "' </dev/null " + redirections;
    const int status = std::system(command.c_str());
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(Path("stdout")),
                      ReadFile(Path("stderr"))};
  }

  // The files of the folder (or of a folder in it), sorted, without what Run() captured.
  std::vector<std::string> Files(const std::string &subdirectory = "") const {
    std::vector<std::string> names;
    DIR *dir = opendir(subdirectory.empty() ? m_dir.c_str() : Path(subdirectory).c_str());
    while (dirent *entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && name != "stdout" && name != "stderr")
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string m_dir;
  const std::string m_cli = QV_CLI_PATH;
};
