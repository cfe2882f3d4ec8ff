// qv-report run as a program: exit codes, what reaches standard output and error, -o.
#include "ProgramTest.h"
#include "TestFiles.h"
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using CliRun = ProgramRun;

void WriteFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

class Cli : public ProgramTest {
protected:
  std::string Report(const std::string &name, const std::string &xml) const {
    return Write(name, xml);
  }
  CliRun Execute(const std::string &arguments, const std::string &redirections = "") const {
    return Run(arguments, redirections);
  }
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
  for (const std::string &arguments : std::vector<std::string>{
           std::string(""), "--bogus " + report, "--format pdf " + report, report + " " + report,
           "-o", "--top -1 " + report, "--top=x " + report, "--top 99999999999 " + report, "--top",
           "--max-section-memory 12X " + report, "--max-section-memory=M " + report,
           "--max-section-memory 99999999999G " + report, "--max-section-memory=-1 " + report,
           "--max-section-memory"}) {
    CliRun run = Execute(arguments);
    EXPECT_EQ(2, run.exitCode) << arguments;
    EXPECT_NE(std::string::npos, run.err.find("usage: qv-report")) << arguments;
    EXPECT_EQ("", run.out) << arguments;
  }
  // The formats are named from their table, in a sentence.
  EXPECT_EQ(0u, Execute("--format pdf " + report)
                    .err.find("qv-report: unknown format 'pdf' (expected text, events, html, "
                              "advice, paths, csv or summary)\nusage: qv-report"));
}

TEST_F(Cli, FailOnViolationExitsThreeAfterTheWholeOutput) {
  const std::string demo = "'" + std::string(QV_SOURCE_DIR) + "/examples/demo-report.xml'";
  // The demo fails timing: its output is written in full, for every format, and then exit 3.
  CliRun text = Execute("--fail-on-violation " + demo);
  EXPECT_EQ(3, text.exitCode) << text.err;
  EXPECT_EQ(ReadFile(std::string(QV_SOURCE_DIR) + "/examples/demo-report.txt"), text.out);
  EXPECT_EQ("", text.err);
  for (const char *format : {"summary", "paths", "events"}) {
    CliRun gated = Execute(std::string("--fail-on-violation --format ") + format + " " + demo);
    EXPECT_EQ(3, gated.exitCode) << format;
    EXPECT_EQ(Execute(std::string("--format ") + format + " " + demo).out, gated.out) << format;
  }
  // A report that meets timing passes; one that cannot be read is exit 1 as ever.
  const std::string met = Report("met.xml", "<olReport><olConstHead><olConstName>c</olConstName>"
                                            "<olErrCntSetup>0</olErrCntSetup></olConstHead>"
                                            "<olPathRpt><olConstPath><olSlack>0.5</olSlack>"
                                            "</olConstPath></olPathRpt><olSum><olErrCnt>0"
                                            "</olErrCnt></olSum></olReport>");
  EXPECT_EQ(0, Execute("--fail-on-violation '" + met + "'").exitCode);
  const std::string broken = Report("broken.xml", "<olReport><olSum><olErrCnt>2</olErrCnt>");
  EXPECT_EQ(1, Execute("--fail-on-violation '" + broken + "'").exitCode);
  // Any one sign of a violation is enough: an error count, an unmet constraint, a failing path.
  for (const char *xml : {"<olReport><olSum><olErrCnt>1</olErrCnt></olSum></olReport>",
                          "<olReport><olUnmetConstCnt>1</olUnmetConstCnt></olReport>",
                          "<olReport><olConstHead><olErrCntSetup>2</olErrCntSetup></olConstHead>"
                          "</olReport>",
                          "<olReport><olPathRpt><olConstPath><olSlack>-0.1</olSlack>"
                          "</olConstPath></olPathRpt></olReport>"})
    EXPECT_EQ(3, Execute("--fail-on-violation '" + Report("v.xml", xml) + "'").exitCode) << xml;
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

// Whatever the program writes, a failure to write it is exit 1 and a message; the usage text of
// a usage error goes to standard error and keeps exit 2 even when that fails.
TEST_F(Cli, AnOutputThatCannotBeWrittenIsExitOneForHelpAndVersionToo) {
  const std::string report = Report("r.xml", kTwoLines);
  struct Case {
    std::string arguments;
    std::string redirections;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"--version", "", 0, ""},
      {"--help", ">/dev/full", 1,
       "qv-report: cannot write standard output: No space left on device\n"},
      {"--version", ">&-", 1, "qv-report: cannot write standard output: Bad file descriptor\n"},
      {report, ">&-", 1, "qv-report: cannot write standard output: Bad file descriptor\n"},
      {"--bogus", "2>&-", 2, ""},
      {"--bogus", "2>/dev/full", 2, ""},
  };
  for (const Case &c : cases) {
    WriteFile(Path("stderr"), "");
    const CliRun run = Execute(c.arguments, c.redirections);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments << " " << c.redirections;
    EXPECT_EQ(c.err, run.err) << c.arguments << " " << c.redirections;
    if (c.exitCode == 0) {
      EXPECT_EQ(0u, run.out.find("qv-report ")) << c.arguments;
    }
  }
}

TEST_F(Cli, OutputReplacesTheFileOnlyWhenTheWholeReportWasFormatted) {
  const std::string target = Path("out.txt");
  WriteFile(target, "previous\n");
  // The file's permissions are kept; a set-ID or sticky bit is not handed on to new content.
  ASSERT_EQ(0, chmod(target.c_str(), 07640));
  CliRun failed = Execute("-o '" + target + "' " + Report("bad.xml", "<olReport><olHead>"));
  EXPECT_EQ(1, failed.exitCode);
  EXPECT_EQ("previous\n", ReadFile(target));
  EXPECT_EQ(std::vector<std::string>({"bad.xml", "out.txt"}), Files());

  CliRun done = Execute("--output '" + target + "' " + Report("good.xml", kTwoLines));
  EXPECT_EQ(0, done.exitCode);
  EXPECT_EQ("", done.out);
  EXPECT_EQ(std::vector<std::string>({"bad.xml", "good.xml", "out.txt"}), Files());
  struct stat status;
  ASSERT_EQ(0, stat(target.c_str(), &status));
  EXPECT_EQ(0640u, status.st_mode & 07777);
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

// A dangling link names the file to create: through a chain of links, each relative to its own
// directory, and only once the whole report was formatted.
TEST_F(Cli, OutputThroughADanglingLinkCreatesItsTargetOnlyForAWholeReport) {
  ASSERT_EQ(0, mkdir(Path("sub").c_str(), 0700));
  ASSERT_EQ(0, symlink("sub/hop", Path("out.txt").c_str()));
  ASSERT_EQ(0, symlink("final.txt", Path("sub/hop").c_str()));
  const CliRun failed =
      Execute("-o '" + Path("out.txt") + "' " + Report("bad.xml", "<olReport><olHead>"));
  EXPECT_EQ(1, failed.exitCode);
  EXPECT_EQ(std::vector<std::string>({"hop"}), Files("sub"));

  const std::string report = Report("two.xml", kTwoLines);
  const CliRun done = Execute("-o '" + Path("out.txt") + "' '" + report + "'");
  EXPECT_EQ(0, done.exitCode) << done.err;
  EXPECT_EQ(Execute("'" + report + "'").out, ReadFile(Path("sub/final.txt")));
  EXPECT_EQ(std::vector<std::string>({"final.txt", "hop"}), Files("sub"));
  struct stat status;
  ASSERT_EQ(0, lstat(Path("out.txt").c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// Every signal that ends the run deletes the temporary file, and the run ends by that signal.
// SIGPIPE does not end it: a closed pipe is reported as a failed write instead.
TEST_F(Cli, ASignalThatEndsTheRunDeletesTheTemporaryFileAndCreatesNothing) {
  ASSERT_EQ(0, mkdir(Path("sub").c_str(), 0700));
  ASSERT_EQ(0, symlink("sub/final.txt", Path("out.txt").c_str()));
  const std::string target = Path("out.txt");
  const char *const argv[] = {m_cli.c_str(), "-o", target.c_str(), "/dev/stdin", nullptr};
  const char start[] = "<olReport><olPathRptBanner>line one\n</olPathRptBanner>";
  const int signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGTERM,
                         SIGXCPU, SIGXFSZ, SIGIO,   SIGVTALRM, SIGPROF, SIGPIPE};
  // Our end of the pipe must not kill the test should the program be gone.
  void (*const previousPipeAction)(int) = std::signal(SIGPIPE, SIG_IGN);
  for (const int signal : signals) {
    int input[2];
    ASSERT_EQ(0, pipe(input));
    const pid_t pid = fork();
    ASSERT_LE(0, pid);
    if (pid == 0) {
      dup2(input[0], STDIN_FILENO);
      close(input[0]);
      close(input[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const struct rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const int each : signals)
        std::signal(each, SIG_DFL);
      execv(argv[0], const_cast<char *const *>(argv));
      _exit(127);
    }
    close(input[0]);
    EXPECT_EQ(static_cast<ssize_t>(sizeof start - 1), write(input[1], start, sizeof start - 1));
    // The program is mid-report once its temporary file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Files("sub").empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(1u, Files("sub").size()) << strsignal(signal);
    kill(pid, Files("sub").empty() ? SIGKILL : signal);
    if (signal == SIGPIPE)
      close(input[1]); // the report breaks off
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    if (signal == SIGPIPE) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    } else {
      close(input[1]);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    }
    EXPECT_EQ(std::vector<std::string>(), Files("sub")) << strsignal(signal);
  }
  std::signal(SIGPIPE, previousPipeAction);
  EXPECT_EQ(std::vector<std::string>({"out.txt", "sub"}), Files());
}

// An output that cannot be created, or a report that cannot be read, is exit 1 and a message
// naming it. Control characters in the name would drive the terminal that shows the message;
// they are escaped as a shell writes them, in the program's messages and the library's alike.
TEST_F(Cli, ControlCharactersInFileNamesReachMessagesEscaped) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac.xml", "caf\xc3\xa9 \xe2\x82\xac.xml"},
      {"\033[2J\033]0;owned\a.xml", "$'\\033'[2J$'\\033']0;owned$'\\a'.xml"},
      {"tab\there.xml", "tab$'\\t'here.xml"},
      {"c1\xc2\x9b-del\x7f.xml", "c1$'\\302\\233'-del$'\\177'.xml"},
      {"latin1\xe9\xff.xml", "latin1$'\\351\\377'.xml"},
      {"two\r\nlines.xml", "two$'\\r\\n'lines.xml"},
  };
  const std::string report = Report("r.xml", kTwoLines);
  for (const auto &c : cases) {
    const CliRun output = Execute("-o '" + Path("no/" + c.name) + "' '" + report + "'");
    EXPECT_EQ(1, output.exitCode) << c.shown;
    EXPECT_EQ("qv-report: cannot write " + m_dir + "/no/" + c.shown +
                  ": No such file or directory\n",
              output.err);
    const CliRun input = Execute("'" + Path(c.name) + "'");
    EXPECT_EQ(1, input.exitCode) << c.shown;
    // The library writes a line break in a name as a space.
    if (c.name.find_first_of("\r\n") == std::string::npos) {
      EXPECT_EQ("qv-report: Xml Exception code 2 : No such file or directory parsing file " +
                    m_dir + "/" + c.shown + "\n",
                input.err);
    }
  }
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
  for (const char *option : {"--format",
                             "text",
                             "events",
                             "html",
                             "advice",
                             "paths",
                             "csv",
                             "summary",
                             "--top N",
                             "--max-section-memory SIZE",
                             "--fail-on-violation",
                             "--hide-physical-resources",
                             "--hide-location-column",
                             "--hide-statistics",
                             "-o FILE, --output FILE",
                             "--progress",
                             "--no-progress",
                             "-h, --help",
                             "--version",
                             "examples:",
                             "3 with --fail-on-violation",
                             "qv-report compare [OPTIONS] OLD.xml NEW.xml",
                             "'qv-report compare --help'"})
    EXPECT_NE(std::string::npos, run.out.find(option)) << option;
  // The formats in a column, with the further lines of their help under the first.
  EXPECT_NE(std::string::npos,
            run.out.find("(default: text):\n"
                         "                               text     the plain timing report\n"
                         "                               events   every sink call, one JSON"));
  EXPECT_NE(std::string::npos,
            run.out.find("                               html     one self-contained page: the "
                         "report with\n"
                         "                                        outline, index, messages and "
                         "advice, a\n"));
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
  const std::string slowly = "{ cat '" + Path("first.part") + "'; sleep 0.6; cat '" +
                             Path("second.part") + "'; } | '" + m_cli + "' --progress ";
  const std::string command =
      slowly + "/dev/stdin >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  // Not EXPECT_EQ: on a mismatch, gtest's diff of two 2 MB texts would take gigabytes.
  EXPECT_TRUE(plain.out == ReadFile(Path("stdout")));
  const std::string drawn = ReadFile(Path("stderr"));
  EXPECT_EQ(0u, drawn.find('\r')) << drawn;
  EXPECT_NE(std::string::npos, drawn.find(" MiB read  ")) << drawn;
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ("\r\033[K", drawn.substr(drawn.size() - 4));

  // Standard error closed: the bar goes nowhere, not into the report file that would otherwise
  // be given its descriptor.
  ASSERT_EQ(0, std::system((slowly + "-o '" + Path("out.txt") + "' /dev/stdin 2>&-").c_str()));
  const std::string written = ReadFile(Path("out.txt"));
  EXPECT_EQ(std::string::npos, written.find(" MiB read  "));
  EXPECT_TRUE(plain.out == written);
}

} // namespace
