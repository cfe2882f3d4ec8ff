// qv-report run as a program: exit codes, what reaches standard output and error, -o.
#include "TestFiles.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct CliRun {
  int exitCode;
  std::string out;
  std::string err;
};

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
  // The formats are named from their table, in a sentence.
  EXPECT_EQ(0u, Execute("--format pdf " + report)
                    .err.find("qv-report: unknown format 'pdf' (expected text, events, html or "
                              "advice)\nusage: qv-report"));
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

TEST_F(Cli, HelpAndVersionExitZero) {
  EXPECT_EQ(0, Execute("--help").exitCode);
  CliRun version = Execute("--version");
  EXPECT_EQ(0, version.exitCode);
  EXPECT_EQ(0u, version.out.find("qv-report "));
}

TEST_F(Cli, OutputReplacesTheFileOnlyWhenTheWholeReportWasFormatted) {
  const std::string target = Path("out.txt");
  WriteFile(target, "previous\n");
  CliRun failed = Execute("-o '" + target + "' " + Report("bad.xml", "<olReport><olHead>"));
  EXPECT_EQ(1, failed.exitCode);
  EXPECT_EQ("previous\n", ReadFile(target));
  EXPECT_EQ(std::vector<std::string>({"bad.xml", "out.txt"}), Files());

  CliRun done = Execute("--output '" + target + "' " + Report("good.xml", kTwoLines));
  EXPECT_EQ(0, done.exitCode);
  EXPECT_EQ("", done.out);
  EXPECT_EQ(std::vector<std::string>({"bad.xml", "good.xml", "out.txt"}), Files());
}

// A device or pipe is written as it is: a temporary renamed over it would replace it (over
// /dev/null, for every program on the machine). A FIFO stands in for the device here.
TEST_F(Cli, OutputToAPipeWritesThroughItAndLeavesItInPlace) {
  const std::string fifo = Path("pipe");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const std::string report = Report("good.xml", kTwoLines);
  const std::string command = "'" + m_cli + "' -o '" + fifo + "' '" + report +
                              "' & timeout 20 cat '" + fifo + "' >'" + Path("read") + "'; wait $!";
  const int status = std::system(("sh -c \"" + command + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  struct stat after;
  ASSERT_EQ(0, stat(fifo.c_str(), &after));
  EXPECT_TRUE(S_ISFIFO(after.st_mode));
  const CliRun toStandardOutput = Execute("'" + report + "'");
  EXPECT_NE("", toStandardOutput.out);
  EXPECT_EQ(toStandardOutput.out, ReadFile(Path("read")));
  EXPECT_EQ(std::vector<std::string>({"good.xml", "pipe", "read"}), Files());

  CliRun directory = Execute("-o '" + m_dir + "' '" + report + "'");
  EXPECT_EQ(1, directory.exitCode);
  EXPECT_NE(std::string::npos, directory.err.find("cannot write"));
}

TEST_F(Cli, AnUnwritableOutputExitsOne) {
  CliRun run =
      Execute("-o '" + Path("no/such/dir/out.txt") + "' " + Report("r.xml", "<olReport/>"));
  EXPECT_EQ(1, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("cannot write"));
}

TEST_F(Cli, EventsAreJsonLinesOfEverySinkCall) {
  CliRun run =
      Execute("--format events " +
              Report("w.xml", "<olReport><olWarn>tab\there \"q\" \xc3\xa9</olWarn></olReport>"));
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ(0u, run.out.find("{\"call\":\"AddMessageIndex\",\"text\":\"tab\\there \\\"q\\\" "
                             "\xc3\xa9\",\"type\":1}\n"));
  EXPECT_NE(std::string::npos, run.out.find("{\"call\":\"AddText\",\"text\":\"tab\\there"));
}

TEST_F(Cli, AReportThatBreaksOffKeepsWhatWasFormattedBeforeTheBreak) {
  CliRun run = Execute(Report("cut.xml", "<olReport><olPathRptBanner>Banner %s%n\n"
                                         "</olPathRptBanner><olBody><olHead><olDesign>x"));
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("\nBanner %s%n\n"
            "--------------------------------------------------------------------------------\n",
            run.out);
  EXPECT_NE(std::string::npos, run.err.find("Premature end of data in tag olDesign line 2"));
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

// A report whose text is far larger than the output buffer and a pipe's capacity.
std::string LongReport() {
  std::string xml = "<olReport>";
  for (int i = 0; i < 30000; ++i)
    xml += "<olPathRptBanner>a line of a long report, repeated to fill any buffer\n"
           "</olPathRptBanner>";
  return xml + "</olReport>";
}

// A report of many classified paths: pages of html and of advice.
std::string ManyPaths() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line + "\n");
  std::string xml;
  for (size_t i = 0; i < lines.size() && lines[i].find("<olBody>") == std::string::npos; ++i)
    xml += lines[i];
  xml += "<olBody>\n";
  // The first constraint: its head and its listings of classified paths.
  size_t first = 0, last = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!first && lines[i].find("<olConstHead>") != std::string::npos)
      first = i;
    if (first && lines[i].find("</olPathRpt>") != std::string::npos) {
      last = i;
      break;
    }
  }
  for (int copy = 0; copy < 300; ++copy)
    for (size_t i = first; i <= last; ++i)
      xml += lines[i];
  return xml + "</olBody></olReport>\n";
}

TEST_F(Cli, HtmlAndAdviceOntoAFullDeviceExitOneWithOneMessage) {
  const std::string report = Report("paths.xml", ManyPaths());
  for (const char *format : {"html", "advice"}) {
    const CliRun run = Execute(std::string("--format ") + format + " -o /dev/full " + report);
    EXPECT_EQ(1, run.exitCode) << format;
    EXPECT_EQ("qv-report: cannot write /dev/full: No space left on device\n", run.err) << format;
    const CliRun whole = Execute(std::string("--format ") + format + " " + report);
    EXPECT_EQ(0, whole.exitCode) << format;
    EXPECT_LT(64u * 1024, whole.out.size()) << format;
  }
}

TEST_F(Cli, AFailedWriteIsReportedOnceWithExitOne) {
  const std::string report = Report("long.xml", LongReport());
  struct Case {
    std::string redirection;
    std::string message;
  };
  const Case cases[] = {
      {"-o /dev/full", "qv-report: cannot write /dev/full: No space left on device\n"},
      {">/dev/full", "qv-report: cannot write standard output: No space left on device\n"},
      // The reader goes away after ten bytes: no silent death by SIGPIPE.
      {"| head -c 10 >/dev/null", "qv-report: cannot write standard output: Broken pipe\n"},
  };
  for (const char *format : {"text", "events"}) {
    for (const Case &c : cases) {
      const std::string command = "bash -c \"'" + m_cli + "' --format " + format + " '" + report +
                                  "' 2>'" + Path("stderr") + "' " + c.redirection +
                                  "; exit \\${PIPESTATUS[0]}\"";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status)) << format << " " << c.redirection;
      EXPECT_EQ(1, WEXITSTATUS(status)) << format << " " << c.redirection;
      EXPECT_EQ(c.message, ReadFile(Path("stderr"))) << format << " " << c.redirection;
    }
  }
  // The device was written to, not replaced by a file renamed over it.
  struct stat status;
  ASSERT_EQ(0, stat("/dev/full", &status));
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(Cli, OutputThroughALinkOrIntoAPipeKeepsTheLinkAndThePipe) {
  const std::string report = Report("two.xml", kTwoLines);
  const std::string expected =
      "\nline one %s%n\n"
      "--------------------------------------------------------------------------------\n";
  // A link to a file: the file is replaced, the link stays.
  WriteFile(Path("real.txt"), "previous\n");
  ASSERT_EQ(0, symlink("real.txt", Path("link.txt").c_str()));
  EXPECT_EQ(0, Execute("-o '" + Path("link.txt") + "' '" + report + "'").exitCode);
  struct stat status;
  ASSERT_EQ(0, lstat(Path("link.txt").c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(expected, ReadFile(Path("real.txt")));

  // A named pipe is written into, not replaced by a file.
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  const std::string command = "timeout 20 cat '" + Path("pipe") + "' >'" + Path("piped.txt") +
                              "' & '" + m_cli + "' -o '" + Path("pipe") + "' '" + report +
                              "'; status=$?; wait; exit $status";
  EXPECT_EQ(0, std::system(command.c_str()));
  ASSERT_EQ(0, lstat(Path("pipe").c_str(), &status));
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(expected, ReadFile(Path("piped.txt")));
  EXPECT_EQ(std::vector<std::string>({"link.txt", "pipe", "piped.txt", "real.txt", "two.xml"}),
            Files());
}

TEST_F(Cli, HelpExplainsEveryOptionAndShowsExamples) {
  CliRun run = Execute("--help");
  EXPECT_EQ(0, run.exitCode);
  for (const char *option :
       {"--format", "text", "events", "html", "advice", "--hide-physical-resources",
        "--hide-location-column", "--hide-statistics", "-o FILE, --output FILE", "--progress",
        "--no-progress", "-h, --help", "--version", "examples:"})
    EXPECT_NE(std::string::npos, run.out.find(option)) << option;
  // The formats in a column, with the further lines of their help under the first.
  EXPECT_NE(std::string::npos,
            run.out.find("(default: text):\n"
                         "                               text    the plain timing report\n"
                         "                               events  every sink call, one JSON"));
  EXPECT_NE(std::string::npos,
            run.out.find("                               html    one self-contained page: the "
                         "report with\n"
                         "                                       outline, index, messages, "
                         "clickable\n"));
  for (size_t start = 0, end; start < run.out.size(); start = end + 1) {
    end = run.out.find('\n', start);
    EXPECT_LE(end - start, 80u) << run.out.substr(start, end - start);
  }
}

TEST_F(Cli, ProgressGoesToStandardErrorOnlyAndIsErasedAtTheEnd) {
  const std::string report = Report("long.xml", LongReport());
  CliRun plain = Execute("--no-progress '" + report + "'");
  EXPECT_EQ("", plain.err);
  // Not a terminal: no bar unless asked for.
  EXPECT_EQ("", Execute("'" + report + "'").err);

  // Half the report, a pause long enough for the bar to be drawn, the other half; through a
  // pipe, whose size is not known beforehand.
  const size_t half = LongReport().size() / 2;
  WriteFile(Path("first.part"), LongReport().substr(0, half));
  WriteFile(Path("second.part"), LongReport().substr(half));
  const std::string command =
      "{ cat '" + Path("first.part") + "'; sleep 0.6; cat '" + Path("second.part") + "'; } | '" +
      m_cli + "' --progress /dev/stdin >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  EXPECT_EQ(plain.out, ReadFile(Path("stdout")));
  const std::string drawn = ReadFile(Path("stderr"));
  EXPECT_EQ(0u, drawn.find('\r')) << drawn;
  EXPECT_NE(std::string::npos, drawn.find(" MiB read  ")) << drawn;
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ("\r\033[K", drawn.substr(drawn.size() - 4));
}

} // namespace
