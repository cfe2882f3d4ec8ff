// qv-report compare run as a program on the two reports written for it (old.xml, new.xml): what
// it writes in each format, its exit codes, and -o.
#include "ProgramTest.h"
#include "TestFiles.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Both reports are read from the source tree, so the tests run from any build directory; the text
// output echoes these absolute paths after OLD and NEW.
const std::string kOld = std::string(QV_SOURCE_DIR) + "/tests/compare/old.xml";
const std::string kNew = std::string(QV_SOURCE_DIR) + "/tests/compare/new.xml";

using Outcome = ProgramRun;

// Compare prefixes the subcommand, so each test passes only options and report paths as one
// command string to the inherited Run.
class CompareCli : public ProgramTest {
protected:
  Outcome Compare(const std::string &arguments) const { return Run("compare " + arguments); }
};

// Single quotes keep a path that holds spaces as one argument once the command string is split
// into words.
std::string Quoted(const std::string &path) { return "'" + path + "'"; }

// The whole text output is compared at once, so any change to a column width, row order or wording
// fails here. The Totals change column is NEW minus OLD: timing score 250 to 170 gives -80 and
// worst slack -0.200 to -0.090 gives +0.110, both marked better. Constraint rows run newly
// failing, only in NEW, failing, only in OLD.
TEST_F(CompareCli, TheTextShowsWhatGotBetterAndWhatGotWorse) {
  const Outcome run = Compare(Quoted(kOld) + " " + Quoted(kNew));
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ("", run.err);
  // Both names appear in the constraint rows and again in the failing-path rows, so they are
  // spelled once here.
  const char kTsCore[] = "TS_core = PERIOD TIMEGRP \"lamp_clk\" 4 ns HIGH 50%";
  const char kTsWick[] =
      "TS_wick_in = OFFSET IN 3 ns VALID 4 ns BEFORE COMP \"lamp_clk\" \"RISING\"";
  EXPECT_EQ(
      "OLD  " + kOld +
          "\n"
          "     design lantern.ncd, device eskarb120, speed -2, verbose report\n"
          "NEW  " +
          kNew +
          "\n"
          "     design lantern.ncd, device eskarb120, speed -2, verbose report\n"
          "\n"
          "Result: NEW is worse than OLD (tolerance 0.000 ns)\n"
          "  - constraints not met 1 -> 2\n"
          "  - 1 constraint newly unmet\n"
          "  - 1 path newly failing\n"
          "  - 1 constraint with a worse worst slack\n"
          "  - 2 clock pairs with a worse worst slack\n"
          "\n"
          "Totals\n"
          "                                OLD     NEW  change\n"
          "  timing errors                   2       2       0\n"
          "  timing score                  250     170     -80  better\n"
          "  constraints not met             1       2      +1  worse\n"
          "  failing listed paths            2       2       0\n"
          "  worst slack (ns)           -0.200  -0.090  +0.110  better\n"
          "  total negative slack (ns)  -0.250  -0.170  +0.080  better\n"
          "\n"
          "Constraints: 4 (1 newly failing, 1 failing, 1 only in OLD, 1 only in NEW)\n"
          "  status         requirement  slack OLD  slack NEW  change          errors OLD  "
          "errors NEW  met OLD  met NEW  constraint\n"
          "  NEWLY FAILING        4.000      0.120     -0.080  -0.200  worse            0  "
          "         1  yes      no       " +
          kTsCore +
          "\n"
          "  only in NEW          8.000          -      0.400       -                   -  "
          "         0  -        yes      TS_beam = PERIOD TIMEGRP \"spark_clk\" 8 ns HIGH 50%\n"
          "  failing              3.000     -0.200     -0.090  +0.110  better           2  "
          "         1  no       no       " +
          kTsWick +
          "\n"
          "  only in OLD          8.000      0.500          -       -                   0  "
          "         -  yes      -        TS_spare = PERIOD TIMEGRP \"spark_clk\" 8 ns HIGH 50%\n"
          "\n"
          "Clock pairs: 3\n"
          "  slack OLD  slack NEW  change          source clock  destination clock\n"
          "      0.120     -0.080  -0.200  worse   lamp_clk      lamp_clk\n"
          "      0.500      0.400  -0.100  worse   spark_clk     spark_clk\n"
          "     -0.200     -0.090  +0.110  better  -             lamp_clk\n"
          "\n"
          "Failing paths: 1 new, 1 worse, 1 fixed; 0 still failing, not worse\n"
          "  status       slack OLD  slack NEW  change          source         destination     "
          "constraint\n"
          "  new failure      0.120     -0.080  -0.200  worse   lantern/acc_3  lantern/glow_q  " +
          kTsCore +
          "\n"
          "  worse           -0.050     -0.090  -0.040  worse   dim_sel        lantern/dim_q   " +
          kTsWick +
          "\n"
          "  fixed           -0.200      0.100  +0.300  better  wick_in        lantern/wick_q  " +
          kTsWick + "\n",
      run.out);

  // The gate changes the exit status only: the comparison is written in full first.
  const Outcome gated =
      Compare("--fail-on-regression --tolerance 1 " + Quoted(kOld) + " " + Quoted(kNew));
  // Exit code 3 marks a regression under --fail-on-regression. With a 1 ns tolerance the slack
  // losses of 0.1 and 0.2 ns no longer count, but one more unmet constraint still does, because it
  // is a count and not a slack.
  EXPECT_EQ(3, gated.exitCode);
  EXPECT_NE(std::string::npos, gated.out.find("(tolerance 1.000 ns)\n  - constraints not met"));
  EXPECT_EQ(std::string::npos, gated.out.find("worse worst slack"));
  // Everything from Totals on matches the ungated run, so tolerance and gate change only the
  // Result list and the exit status.
  EXPECT_EQ(run.out.substr(run.out.find("\nTotals")), gated.out.substr(gated.out.find("\nTotals")));
}

// NEW compared with itself must give no differences, and the gate must let it through with exit
// code 0.
TEST_F(CompareCli, IdenticalReportsChangeNothingAndPassTheGate) {
  const std::string both = Quoted(kNew) + " " + Quoted(kNew);
  const Outcome text = Compare("--fail-on-regression " + both);
  EXPECT_EQ(0, text.exitCode) << text.err;
  EXPECT_NE(std::string::npos, text.out.find("\nResult: no regression (tolerance 0.000 ns)\n"));
  // NEW holds three constraints, TS_core and TS_wick_in failing and TS_beam met, as the first
  // test's rows show.
  EXPECT_NE(std::string::npos, text.out.find("\nConstraints: 3 (2 failing, 1 met)\n"));
  // Both failing paths are unchanged, so they are only counted, and the empty list prints a
  // "(none)" line.
  EXPECT_NE(std::string::npos,
            text.out.find("\nFailing paths: 0 new, 0 worse, 0 fixed; 2 still failing, not worse\n"
                          "  (none)\n"));
  // The trailing space on "worse " skips the "0 worse," count in the Failing paths line and still
  // catches "worse than OLD" or a row marked worse.
  for (const char *word : {"worse ", "better", "only in", "warning"})
    EXPECT_EQ(std::string::npos, text.out.find(word)) << word;

  // The format is given as a separate word here and with "=" for html below, so both option
  // spellings are covered.
  const Outcome json = Compare("--fail-on-regression --format json " + both);
  EXPECT_EQ(0, json.exitCode);
  // The JSON writes one top-level key per line, which is why every search starts with a newline.
  EXPECT_NE(std::string::npos, json.out.find("\n\"regression\":false,\n\"regressions\":[],\n"));
  EXPECT_NE(std::string::npos, json.out.find("\n\"paths\":[],\n\"paths_still_failing\":2}\n"));
  const Outcome html = Compare("--fail-on-regression --format=html " + both);
  EXPECT_EQ(0, html.exitCode);
  EXPECT_NE(std::string::npos, html.out.find("<span class=\"verdict good\">No regression</span>"));
}

// Both formats must carry the same rows that the text test shows, in their own notation.
TEST_F(CompareCli, JsonAndHtmlHoldTheSameRows) {
  const Outcome json = Compare("--format json " + Quoted(kOld) + " " + Quoted(kNew));
  EXPECT_EQ(0, json.exitCode) << json.err;
  // The documented keys, in order, one to a line.
  size_t at = 0;
  // Each search starts where the previous key was found, so the keys must appear in this order.
  // Once one is missing, at becomes npos and every later key fails too.
  for (const char *key : {"{\"old\":{\"file\":", "\n\"new\":{", "\n\"warnings\":[]",
                          "\n\"tolerance\":0", "\n\"regression\":true", "\n\"regressions\":[",
                          "\n\"totals\":{\"timing_errors\":{\"old\":2,\"new\":2,\"change\":0},",
                          "\n\"constraints\":[", "\n\"clock_pairs\":[", "\n\"paths\":[",
                          "\n\"paths_still_failing\":0}\n"}) {
    at = json.out.find(key, at);
    EXPECT_NE(std::string::npos, at) << key;
  }
  // Numbers appear in shortest form (0.12, -0.2) rather than with three decimals. A side that
  // lacks the constraint, and a clock the text prints as "-", become null. Quotes inside a
  // constraint name are escaped.
  for (const char *row :
       {"{\"name\":\"TS_core = PERIOD TIMEGRP \\\"lamp_clk\\\" 4 ns HIGH 50%\","
        "\"status\":\"newly_failing\",\"requirement\":4,"
        "\"worst_slack\":{\"old\":0.12,\"new\":-0.08,\"change\":-0.2},"
        "\"errors\":{\"old\":0,\"new\":1},\"met\":{\"old\":true,\"new\":false}}",
        "\"status\":\"only_in_old\",\"requirement\":8,\"worst_slack\":{\"old\":0.5,\"new\":null,"
        "\"change\":null},\"errors\":{\"old\":0,\"new\":null},\"met\":{\"old\":true,\"new\":null}}",
        "{\"source_clock\":null,\"destination_clock\":\"lamp_clk\",\"worst_slack\":{\"old\":-0.2,"
        "\"new\":-0.09,\"change\":0.11}}",
        "\"source\":\"wick_in\",\"destination\":\"lantern/wick_q\",\"slack\":{\"old\":-0.2,"
        "\"new\":0.1,\"change\":0.3}}"})
    EXPECT_NE(std::string::npos, json.out.find(row)) << row;

  const Outcome html = Compare("--format html " + Quoted(kOld) + " " + Quoted(kNew));
  EXPECT_EQ(0, html.exitCode);
  // Offset 0 means the page starts with the doctype and nothing is printed before it.
  EXPECT_EQ(0u, html.out.find("<!DOCTYPE html>"));
  // The title uses the file names without their directories, and its arrow and dot are written as
  // HTML entities.
  EXPECT_NE(std::string::npos, html.out.find("<title>old.xml &rarr; new.xml &middot;"));
  // The data-v attribute holds the change in shortest form (-0.04), while the cell text prints
  // three decimals (-0.040) followed by its tag.
  EXPECT_NE(std::string::npos, html.out.find("<td class=\"num chg worse\" data-v=\"-0.04\">"
                                             "-0.040 <span class=\"tag\">worse</span></td>"));
  // The page must not fetch anything: no links, no src attributes, no CSS imports or url()
  // references.
  for (const char *reference : {"http:", "https:", "src=", "@import", "url("})
    EXPECT_EQ(std::string::npos, html.out.find(reference)) << reference;
}

// Markup in names must come out as literal text in every format: raw in text and JSON, escaped in
// HTML.
TEST_F(CompareCli, NamesAreWrittenAsTextInEveryFormat) {
  // The entities decode on reading, so the constraint name holds a real script tag and a tab, and
  // the design name holds angle brackets.
  const std::string report =
      Write("markup.xml", "<olReport><olHead><olDesign>a&lt;b&gt;.ncd</olDesign></olHead>"
                          "<olConstHead><olConstName>TS_&lt;script&gt;x()&lt;/script&gt;\ttab"
                          "</olConstName><olErrCntSetup>0</olErrCntSetup></olConstHead>"
                          "<olPathRpt><olConstPath><olSlack>0.5</olSlack></olConstPath>"
                          "</olPathRpt></olReport>");
  const std::string both = Quoted(report) + " " + Quoted(report);
  // Text output shows the tab as backslash-t, so a name stays on one line of the table.
  EXPECT_NE(std::string::npos, Compare(both).out.find("  TS_<script>x()</script>\\ttab\n"));
  EXPECT_NE(
      std::string::npos,
      Compare("--format json " + both).out.find("{\"name\":\"TS_<script>x()</script>\\ttab\""));
  const std::string html = Compare("--format html " + both).out;
  // HTML escapes the angle brackets but keeps the tab itself.
  EXPECT_NE(std::string::npos, html.find("TS_&lt;script&gt;x()&lt;/script&gt;\ttab</td>"));
  EXPECT_NE(std::string::npos, html.find("<td>a&lt;b&gt;.ncd</td>"));
  // The decoded script tag must appear nowhere in the page, not even in the header.
  EXPECT_EQ(std::string::npos, html.find("<script>x()"));
}

// An unreadable report must give exit 1, a message on stderr, nothing on stdout, and must leave an
// existing -o target untouched.
TEST_F(CompareCli, AReportThatCannotBeReadIsNamedAndLeavesTheOutputAsItWas) {
  const std::string target = Write("out.txt", "previous\n");
  const std::string broken = Write("broken.xml", "<olReport><olHead>");
  // For the missing file the parser's whole message is checked. For the truncated file only the
  // prefix up to the report name is checked.
  const struct {
    std::string oldReport, newReport, message;
  } cases[] = {
      {Path("missing.xml"), kNew,
       "qv-report: cannot read the OLD report " + Path("missing.xml") +
           ": Xml Exception code 2 : No such file or directory parsing file " +
           Path("missing.xml") + "\n"},
      {kOld, broken, "qv-report: cannot read the NEW report " + broken + ": "},
  };
  for (const auto &c : cases) {
    // Each case runs twice, once writing to stdout and once with -o aimed at the prepared file.
    for (const std::string &output : {std::string(), "-o '" + target + "' "}) {
      const Outcome run = Compare(output + Quoted(c.oldReport) + " " + Quoted(c.newReport));
      EXPECT_EQ(1, run.exitCode) << c.message;
      // Offset 0 means the message opens stderr.
      EXPECT_EQ(0u, run.err.find(c.message)) << run.err;
      EXPECT_EQ("", run.out);
    }
  }
  // The target keeps its earlier contents after both failed runs.
  EXPECT_EQ("previous\n", ReadFile(target));
  // The listing shows that no partial or extra file was left beside the target.
  EXPECT_EQ(std::vector<std::string>({"broken.xml", "out.txt"}), Files());

  // A whole comparison replaces it.
  const Outcome done =
      Compare("--output=" + Quoted(target) + " " + Quoted(kOld) + " " + Quoted(kNew));
  // The --output= spelling works too, and when writing to a file stdout stays empty.
  EXPECT_EQ(0, done.exitCode) << done.err;
  EXPECT_EQ("", done.out);
  // The file receives exactly what the same comparison prints to stdout.
  EXPECT_EQ(Compare(Quoted(kOld) + " " + Quoted(kNew)).out, ReadFile(target));
}

// Every usage error exits with code 2 and prints nothing to stdout.
TEST_F(CompareCli, WrongUsageExitsTwoWithTheCompareUsage) {
  const std::string both = Quoted(kOld) + " " + Quoted(kNew);
  const struct {
    std::string arguments, message;
  } cases[] = {
      {"", "compare needs two reports, OLD and NEW"},
      {Quoted(kOld), "compare needs two reports, OLD and NEW"},
      {both + " " + Quoted(kNew), "compare takes two reports, OLD and NEW, not more"},
      {"--format summary " + both, "unknown format 'summary' for compare (expected text, json or "
                                   "html)"},
      {"--tolerance -0.1 " + both, "--tolerance needs a number of nanoseconds, 0 or more, not "
                                   "'-0.1'"},
      {"--tolerance=nan " + both,
       "--tolerance needs a number of nanoseconds, 0 or more, not 'nan'"},
      {"--tolerance 1e999 " + both, "--tolerance needs a number of nanoseconds, 0 or more, not "
                                    "'1e999'"},
      {"--tolerance 0.1x " + both, "--tolerance needs a number of nanoseconds, 0 or more, not "
                                   "'0.1x'"},
      {both + " --tolerance", "--tolerance needs a number of nanoseconds"},
      {"--top 3 " + both, "unknown option --top"},
      {both + " -o", "-o needs a file name"},
  };
  for (const auto &c : cases) {
    const Outcome run = Compare(c.arguments);
    EXPECT_EQ(2, run.exitCode) << c.arguments;
    // Only the first two lines of stderr are checked, the message and the usage line, so the rest
    // of the usage text may change freely.
    EXPECT_EQ("qv-report: " + c.message + "\nusage: qv-report compare [OPTIONS] OLD.xml NEW.xml\n",
              run.err.substr(0, run.err.find('\n', run.err.find('\n') + 1) + 1))
        << c.arguments;
    EXPECT_EQ("", run.out) << c.arguments;
  }

  // Help goes to stdout and exits with code 0, unlike a usage error.
  const Outcome help = Compare("--help");
  EXPECT_EQ(0, help.exitCode);
  for (const char *option :
       {"--format FORMAT", "text", "json", "html", "--fail-on-regression", "--tolerance NS",
        "-o FILE, --output FILE", "examples:", "3 with\n--fail-on-regression"})
    EXPECT_NE(std::string::npos, help.out.find(option)) << option;
  // Every help line must fit in 80 columns. If the last line had no newline, end would be npos and
  // the huge difference would fail the check, so help must end with a newline.
  for (size_t start = 0, end; start < help.out.size(); start = end + 1) {
    end = help.out.find('\n', start);
    EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
  }
}

} // namespace
