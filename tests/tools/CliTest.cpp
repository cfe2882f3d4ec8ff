// qv-report run as a program: exit codes, what reaches standard output and error, -o.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CliRun {
  int exitCode;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

class Cli : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv_cli_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_dir = pattern;
    m_cli = QV_CLI_PATH;
  }
  void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

  std::string Path(const std::string &name) const { return m_dir + "/" + name; }
  std::string Report(const std::string &name, const std::string &xml) const {
    WriteFile(Path(name), xml);
    return Path(name);
  }

  CliRun Execute(const std::string &arguments) const {
    const std::string command = "'" + m_cli + "' " + arguments + " >'" + Path("stdout") + "' 2>'" +
                                Path("stderr") + "' </dev/null";
    const int status = std::system(command.c_str());
    return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(Path("stdout")),
                  ReadFile(Path("stderr"))};
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    DIR *dir = opendir(m_dir.c_str());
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
  std::string m_cli;
};

const char kTwoLines[] = "<olReport><olPathRptBanner>line one %s%n\n</olPathRptBanner>"
                         "</olReport>";

TEST_F(Cli, AMissingFileExitsOneWithOneLineNamingIt) {
  CliRun run = Execute("'" + Path("missing.xml") + "'");
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("qv-report: Xml Exception code 2 : No such file or directory parsing file " +
                Path("missing.xml") + "\n",
            run.err);
}

TEST_F(Cli, MalformedXmlExitsOneWithLineAndColumn) {
  CliRun run = Execute(Report("bad.xml", "<olReport>\n<olHead>\n</olReport>"));
  EXPECT_EQ(1, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("at line 3, column 12 parsing file"));
}

TEST_F(Cli, WrongUsageExitsTwoWithUsage) {
  const std::string report = Report("r.xml", "<olReport/>");
  for (const std::string &arguments :
       std::vector<std::string>{std::string(""), "--bogus " + report, "--format pdf " + report,
                                report + " " + report, "-o"}) {
    CliRun run = Execute(arguments);
    EXPECT_EQ(2, run.exitCode) << arguments;
    EXPECT_NE(std::string::npos, run.err.find("usage: qv-report")) << arguments;
    EXPECT_EQ("", run.out) << arguments;
  }
}

TEST_F(Cli, AdviceAndHtmlFormatTheDemoReport) {
  const std::string demo = std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml";
  CliRun advice = Execute("--format advice '" + demo + "'");
  EXPECT_EQ(0, advice.exitCode) << advice.err;
  EXPECT_EQ(0u, advice.out.find("Path 1: Slack (setup path) -0.318ns\n"
                                "  Constraint:  TS_lamp_clk = PERIOD TIMEGRP \"lamp_clk\" 4 ns "
                                "HIGH 50%\n"
                                "  From:        lantern/phase_acc_7 (FF)\n"
                                "  To:          lantern/glow_q (FF)\n"
                                "  - It misses its 4.000ns requirement by 7.95%.\n"));
  EXPECT_EQ("", advice.err);

  CliRun html = Execute("--format=html '" + demo + "'");
  EXPECT_EQ(0, html.exitCode) << html.err;
  EXPECT_EQ(0u, html.out.find("<!DOCTYPE html>"));
  EXPECT_NE(std::string::npos, html.out.find("<title>demo-report.xml &middot;"));
  // Self-contained: no address the browser could fetch.
  for (const char *reference : {"http:", "https:", "src=", "href=\"http", "@import", "url("})
    EXPECT_EQ(std::string::npos, html.out.find(reference)) << reference;

  CliRun none = Execute("--format advice " + Report("r.xml", kTwoLines));
  EXPECT_EQ(0, none.exitCode);
  EXPECT_EQ("No path of this report was classified for advice: it lists no failing or "
            "unconstrained path of a physical design.\n",
            none.out);
}

// A writer that fails (a full disk, a reader that went away) ends in a message and exit 1.
TEST_F(Cli, AFailingWriterExitsOneWithAMessageInEveryFormat) {
  std::string big = "<olReport><olHead><olDesign>d.ncd</olDesign></olHead><olPathRptBanner>";
  for (int i = 0; i < 20000; ++i)
    big += "a line of banner text that fills the pipe\n";
  big += "</olPathRptBanner></olReport>";
  const std::string report = Report("big.xml", big);
  for (const char *format : {"text", "events", "html", "advice"}) {
    const std::string program = "'" + m_cli + "' --format " + format + " ";
    const std::string full = program + "'" + report + "' >/dev/full 2>'" + Path("err") + "'";
    int status = std::system(full.c_str());
    EXPECT_EQ(1, WEXITSTATUS(status)) << format;
    EXPECT_NE(std::string::npos, ReadFile(Path("err"))
                                     .find("cannot write standard output: No "
                                           "space left on device"))
        << format;

    if (std::string(format) == "advice")
      continue; // its output for this report is one line, written before the reader leaves
    const std::string pipe = "(" + program + "'" + report + "' 2>'" + Path("err") +
                             "'; echo $? >'" + Path("rc") + "') | head -c 1 >/dev/null";
    status = std::system(pipe.c_str());
    EXPECT_EQ("1\n", ReadFile(Path("rc"))) << format;
    EXPECT_NE(std::string::npos,
              ReadFile(Path("err")).find("cannot write standard output: Broken pipe"))
        << format;
  }
}

TEST_F(Cli, OutputOntoADeviceWritesThroughItInsteadOfReplacingIt) {
  struct stat before, after;
  if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
    GTEST_SKIP() << "/dev/full is not a device here";
  CliRun full = Execute("--format html -o /dev/full " + Report("r.xml", kTwoLines));
  EXPECT_EQ(1, full.exitCode);
  EXPECT_NE(std::string::npos, full.err.find("cannot write /dev/full: No space left on device"));
  ASSERT_EQ(0, stat("/dev/full", &after));
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(before.st_rdev, after.st_rdev);
}

} // namespace
