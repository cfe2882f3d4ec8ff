// qv-report handed files made to hurt: each case states its exit status, its message and what
// reaches standard output, and runs in a few seconds of processor time and a few hundred MiB.
// Large inputs are written here at run time, a block at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Sanitizers.h"
#include "TestFiles.h"

namespace {

// Sanitized debug builds run several times slower.
constexpr double kMaxCpuSeconds = kSanitized ? 30.0 : 5.0;
constexpr long kMaxResidentKiB = 300 * 1024;

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

size_t Count(const std::string &text, const std::string &piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
  double cpuSeconds = 0;
  long maxResidentKiB = 0;
};

class Hostile : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv_hostile_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

  std::string Path(const std::string &name) const { return m_dir + "/" + name; }

  std::string Write(const std::string &name, const std::string &content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
  }

  // head, then `count` bytes of `fill`, then tail; written in blocks, never held whole.
  std::string WriteLarge(const std::string &name, const std::string &head, char fill, size_t count,
                         const std::string &tail) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << head;
    const std::string block(1 << 20, fill);
    for (size_t left = count; left > 0;) {
      const size_t n = left < block.size() ? left : block.size();
      out.write(block.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
    out << tail;
    return Path(name);
  }

  // Runs qv-report with the arguments and measures the child alone.
  Outcome Execute(const std::vector<std::string> &arguments) const {
    const std::string outPath = Path("stdout"), errPath = Path("stderr");
    std::vector<std::string> argv{QV_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char *> pointers;
    for (std::string &argument : argv)
      pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(126);
      execv(pointers[0], pointers.data());
      _exit(127);
    }
    Outcome run;
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
      return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxResidentKiB = usage.ru_maxrss;
    return run;
  }

  Outcome Format(const std::string &path, const std::string &format = "text") const {
    Outcome run = Execute({"--format", format, path});
    EXPECT_LT(run.cpuSeconds, kMaxCpuSeconds) << path;
    EXPECT_LT(run.maxResidentKiB, kMaxResidentKiB) << path;
    return run;
  }

  // The start of the one line qv-report writes for a parse failure.
  static std::string ParseError(int code, const std::string &text) {
    return "qv-report: Xml Parser Exception code " + std::to_string(code) + " " + text;
  }
  static void ExpectFailure(const Outcome &run, const std::string &messageStart,
                            const std::string &path) {
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(0u, run.err.find(messageStart)) << run.err;
    EXPECT_EQ(1u, Count(run.err, "\n")) << run.err;
    const std::string ending = " parsing file " + path + "\n";
    EXPECT_EQ(run.err.size() - ending.size(), run.err.rfind(ending)) << run.err;
  }

  // Writes `content` as `name` and expects it to fail with the message, once its lead (below)
  // has been formatted.
  void ExpectFailureAfterLead(const std::string &name, const std::string &content,
                              const std::string &messageStart) const;

  std::string m_dir;
};

// A warning before the hostile part: it must reach the output before the failure.
const char kLead[] = "<olReport><olWarn>WARNING:Lead - formatted before the trouble.</olWarn>";
const char kLeadText[] = "WARNING:Lead - formatted before the trouble.\n";

void Hostile::ExpectFailureAfterLead(const std::string &name, const std::string &content,
                                     const std::string &messageStart) const {
  const std::string path = Write(name, content);
  const Outcome run = Format(path);
  ExpectFailure(run, messageStart, path);
  // Compared by hand: a failure would otherwise print all of a hostile output.
  EXPECT_TRUE(run.out == kLeadText) << name << ": " << run.out.size() << " bytes written";
}

TEST_F(Hostile, DeepNestingStopsAtTheDepthLimit) {
  std::string xml = kLead;
  for (int i = 0; i < 100000; ++i)
    xml += "<olBody>";
  for (int i = 0; i < 100000; ++i)
    xml += "</olBody>";
  ExpectFailureAfterLead("deep.xml", xml + "</olReport>",
                         ParseError(1, "Excessive depth in document: more than 256 nested "
                                       "elements at line 1, column "));
}

TEST_F(Hostile, EntityExpansionBombsAreRefused) {
  // A billion "x": ten entities each ten references to the one before, in text and in an
  // attribute value; and one large entity referenced many times from an attribute value.
  std::string declarations = "<!ENTITY e0 \"xxxxxxxxxx\">";
  for (int i = 1; i <= 9; ++i) {
    declarations += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j)
      declarations += "&e" + std::to_string(i - 1) + ";";
    declarations += "\">";
  }
  const std::string doctype = "<?xml version=\"1.0\"?>\n<!DOCTYPE olReport [" + declarations;
  const std::vector<std::string> bombs{
      doctype + "]>\n" + kLead + "<olWarn>&e9;</olWarn></olReport>",
      doctype + "]>\n" + kLead + "<olHead><olDesign arch=\"&e9;\">d</olDesign></olHead></olReport>",
      "<!DOCTYPE olReport [<!ENTITY big \"" + std::string(100000, 'y') + "\">]>" + kLead +
          "<olHead><olDesign arch=\"" + Replaced(std::string(20000, '.'), ".", "&big;") +
          "\">d</olDesign></olHead></olReport>"};
  // One entity of about a megabyte, built in three steps of 32 references from 1,000
  // characters, then referred to a thousand times in a file of 15 KB: a gigabyte of text in
  // paths of one path report. The paths completed before the refusal are formatted (each is
  // written as it completes); only a few fit within the allowance.
  std::string steps = "<!ENTITY s0 \"" + std::string(1000, 'z') + "\">";
  for (int i = 1; i <= 2; ++i) {
    steps += "<!ENTITY s" + std::to_string(i) + " \"";
    for (int j = 0; j < 32; ++j)
      steps += "&s" + std::to_string(i - 1) + ";";
    steps += "\">";
  }
  std::string references;
  for (int i = 0; i < 1000; ++i)
    references += "<olConstPath><olSrc>&s2;</olSrc></olConstPath>";
  const std::string refused = ParseError(89, "Entity references expand to more than 5 times the "
                                             "input read, beyond an allowance of 1048576 bytes "
                                             "(an expansion bomb) at line ");
  for (size_t i = 0; i < bombs.size(); ++i)
    ExpectFailureAfterLead("bomb" + std::to_string(i) + ".xml", bombs[i], refused);
  const std::string path =
      Write("paths-bomb.xml", "<!DOCTYPE olReport [" + steps + "]>" + kLead + "<olPathRpt>" +
                                  references + "</olPathRpt></olReport>");
  const Outcome run = Format(path);
  ExpectFailure(run, refused, path);
  EXPECT_EQ(0u, run.out.find(kLeadText));
  EXPECT_LT(run.out.size(), 2u << 20);
}

TEST_F(Hostile, ExternalEntitiesAreNeverRead) {
  const std::string secret = "SECRET-7f3c9-never-to-be-shown";
  const std::string secretPath = Write("secret.txt", secret + "\n");
  const std::string entity = "<!ENTITY leak SYSTEM \"file://" + secretPath + "\">";
  struct Case {
    std::string name;
    std::string xml;
    int exitCode;
    std::string message; // start of the error line; empty when it formats
    std::string out;
  };
  const std::vector<Case> cases{
      {"text", "<!DOCTYPE olReport [" + entity + "]>" + kLead + "<olWarn>&leak;</olWarn>", 1,
       ParseError(26, "Entity 'leak' is external and is not loaded at line 1, column "), kLeadText},
      {"attribute",
       "<!DOCTYPE olReport [" + entity + "]>" + kLead +
           "<olHead><olDesign arch=\"&leak;\">d</olDesign></olHead>",
       1, ParseError(26, "Entity 'leak' is external and is not loaded at line 1, column "),
       kLeadText},
      {"parameter",
       "<!DOCTYPE olReport [<!ENTITY % leak SYSTEM \"file://" + secretPath + "\">%leak;]>" + kLead,
       1, ParseError(26, "PEReference: %leak; not found at line 1, column "), ""},
      // An external document type is not loaded either: the report formats without it.
      {"doctype", "<!DOCTYPE olReport SYSTEM \"file://" + secretPath + "\">" + kLead, 0, "",
       kLeadText},
  };
  for (const Case &c : cases) {
    const std::string path = Write(c.name + ".xml", c.xml + "</olReport>");
    for (const char *format : {"text", "events"}) {
      const Outcome run = Format(path, format);
      EXPECT_EQ(c.exitCode, run.exitCode) << c.name << " " << format;
      EXPECT_EQ(std::string::npos, run.out.find("SECRET")) << c.name << " " << format;
      EXPECT_EQ(std::string::npos, run.err.find("SECRET")) << c.name << " " << format;
      if (c.exitCode) {
        ExpectFailure(run, c.message, path);
      } else {
        EXPECT_EQ("", run.err);
      }
      if (std::string(format) == "text") {
        EXPECT_EQ(c.out, run.out) << c.name;
      }
    }
  }
}

TEST_F(Hostile, AnInternalSubsetIsReadAndItsEntitiesReplaced) {
  const std::string path = Write(
      "subset.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE olReport [\n<!ELEMENT olReport ANY>\n"
                    "<!ATTLIST olWarn origin CDATA \"analyser\">\n<!ENTITY who \"the analyser\">\n"
                    "<!-- a comment in the subset -->\n]>\n"
                    "<olReport><olWarn>WARNING:Lead - said by &who;.</olWarn></olReport>\n");
  const Outcome run = Format(path);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("", run.err);
  EXPECT_EQ("WARNING:Lead - said by the analyser.\n", run.out);
  // Entities built of entities, eight bytes in the end: small, and formatted.
  const Outcome chain = Format(Write(
      "chain.xml", "<!DOCTYPE olReport [<!ENTITY a \"x\"><!ENTITY b \"&a;&a;\">"
                   "<!ENTITY c \"&b;&b;\"><!ENTITY d \"&c;&c;\">]><olReport><olWarn>&d;</olWarn>"
                   "</olReport>"));
  EXPECT_EQ(0, chain.exitCode) << chain.err;
  EXPECT_EQ("xxxxxxxx\n", chain.out);
}

TEST_F(Hostile, OversizedTextAndAttributesFailAtTheLimitWithoutReadingOn) {
  // 100 MB of text in one node: the limit is 10 MB, so the run stops near 10 MB.
  const std::string text = WriteLarge("text.xml", std::string(kLead) + "<olWarn>", 'x', 100000000,
                                      "</olWarn></olReport>");
  Outcome run = Format(text);
  ExpectFailure(run, ParseError(1, "Text content longer than 10000000 bytes at line 1, column "),
                text);
  EXPECT_EQ(kLeadText, run.out);

  // 20 MB attribute value: libxml2 will not look that far for the end of a tag.
  const std::string attribute =
      WriteLarge("attribute.xml", std::string(kLead) + "<olHead><olDesign arch=\"", 'a', 20000000,
                 "\">d</olDesign></olHead></olReport>");
  run = Format(attribute);
  ExpectFailure(run,
                ParseError(1, "Markup longer than 10000000 bytes (a tag with its attribute values, "
                              "a comment, a CDATA section or a declaration) at line 1, column "),
                attribute);
  EXPECT_EQ(kLeadText, run.out);

  // The same limit holds for an endless comment or CDATA section.
  const std::string comment =
      WriteLarge("comment.xml", std::string(kLead) + "<!--", '-', 20000000, "--></olReport>");
  run = Format(comment);
  ExpectFailure(run, ParseError(1, "Markup longer than 10000000 bytes"), comment);
  EXPECT_EQ(kLeadText, run.out);
}

// libxml2 compares each attribute with every one before it: without a limit, one tag of 200,000
// attributes takes minutes, and a 10 MB one hours.
TEST_F(Hostile, ElementsWithThousandsOfAttributesAreRefusedBeforeTheyAreParsed) {
  const auto attributes = [](size_t count, const char *quote) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
      text += " a" + std::to_string(i) + "=" + quote + quote;
    return text;
  };
  const std::string many = Write("many.xml", std::string(kLead) + "\n<olHead" +
                                                 attributes(200000, "\"") + "/></olReport>");
  Outcome run = Format(many);
  ExpectFailure(run,
                "qv-report: Xml Parser Exception code 1 Element with more than 1000 "
                "attributes at line 2, column 1",
                many);
  EXPECT_EQ(kLeadText, run.out);

  // Tags an entity would bring in count where the entity is declared.
  const std::string entity =
      Write("entity.xml", "<!DOCTYPE olReport [<!-- don't --><!ENTITY e '<olHead" +
                              Replaced(attributes(5000, "\""), "=", "&#61;") +
                              "/>'>]><olReport>&e;" + std::string(kLead + 10) + "</olReport>");
  run = Format(entity);
  ExpectFailure(run,
                "qv-report: Xml Parser Exception code 1 Document type declaration with more "
                "than 1000 attributes at line 1, column 1",
                entity);

  // A thousand is allowed, quoted either way, with '>', '=' and quotes inside the values, and
  // after comments, CDATA and instructions holding quotes and brackets; in UTF-16 too.
  std::string allowed = "<?xml version=\"1.0\"?><!DOCTYPE olReport [<!ENTITY q \"'>\">]>"
                        "<olReport><!-- \" ' > --><?pi \" > ?><olWarn><![CDATA[ \" ]] > ]]>" +
                        std::string(kLead + 18) + "<olBody a=\"x > y = 'z'\"" +
                        attributes(999, "'") + "/></olReport>";
  run = Format(Write("allowed.xml", allowed));
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ(" \" ]] > WARNING:Lead - formatted before the trouble.\n", run.out);
  std::string utf16 = "\xff\xfe";
  for (char c : allowed) {
    utf16 += c;
    utf16 += '\0';
  }
  run = Format(Write("allowed16.xml", utf16));
  EXPECT_EQ(0, run.exitCode) << run.err;
}

TEST_F(Hostile, InvalidUtf8AndNulBytesStopWithThePosition) {
  const std::string utf8 =
      Write("utf8.xml", std::string(kLead) + "<olWarn>bad \xff\xfe here</olWarn>"
                                             "</olReport>");
  Outcome run = Format(utf8);
  ExpectFailure(run, ParseError(9, "Input is not proper UTF-8, indicate encoding !"), utf8);
  EXPECT_NE(std::string::npos, run.err.find("at line 1, column ")) << run.err;
  EXPECT_EQ(kLeadText, run.out);

  const std::string nul = Write("nul.xml", std::string(kLead) + "<olWarn>nul " +
                                               std::string(1, '\0') + " here</olWarn></olReport>");
  run = Format(nul);
  ExpectFailure(run, ParseError(9, "Char 0x0 out of allowed range at line 1, column "), nul);
  EXPECT_EQ(kLeadText, run.out);
}

// libxml2 stops at a byte sequence its declared encoding cannot convert without calling the
// document malformed (and prints on standard error): what followed was silently dropped and the
// run succeeded.
TEST_F(Hostile, BytesInvalidInTheDeclaredEncodingFailWithOneMessage) {
  const std::string lead16 =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + std::string(kLead) + "<olWarn>lone ";
  std::string utf16 = "\xff\xfe";
  for (char c : lead16) {
    utf16 += c;
    utf16 += '\0';
  }
  utf16 += std::string("\x00\xd8\x41\x00", 4); // a high surrogate without its low half
  for (char c : std::string("</olWarn></olReport>")) {
    utf16 += c;
    utf16 += '\0';
  }
  for (const auto &[name, content] : std::vector<std::pair<std::string, std::string>>{
           {"utf16.xml", utf16},
           {"eucjp.xml", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>" + std::string(kLead) +
                             "<olWarn>cut \xff\xfe here</olWarn></olReport>"},
           {"sjis.xml", "<?xml version=\"1.0\" encoding=\"SHIFT_JIS\"?>" + std::string(kLead) +
                            "<olWarn>cut \x81</olWarn></olReport>"}})
    ExpectFailureAfterLead(name, content,
                           ParseError(81, "Input is not valid in its declared encoding: input "
                                          "conversion failed due to input error, bytes 0x"));
}

// The example with Latin-1 letters in its names, re-encoded: every encoding formats to the same
// UTF-8 text.
TEST_F(Hostile, Utf16AndLatin1ReportsFormatToUtf8) {
  std::string utf8 = ReadFile(kExample);
  ASSERT_EQ(0u, utf8.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  utf8 = Replaced(Replaced(utf8, "lamp_clk", "l\xc3\xa4mp_clk_\xc3\x98"), "lantern.ncd",
                  "lant\xc3\xa9rn.ncd");
  const std::string body = utf8.substr(utf8.find("?>") + 2);

  // UTF-8 (all the report's text is in the Latin-1 range) to Latin-1 and to UTF-16.
  std::string latin1, utf16le = "\xff\xfe", utf16be;
  const std::string declared16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body;
  for (size_t i = 0; i < body.size(); ++i) {
    const unsigned char c = body[i];
    latin1 += c < 0x80 ? char(c) : char(((c & 0x1f) << 6) | (body[++i] & 0x3f));
  }
  latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin1;
  for (size_t i = 0; i < declared16.size(); ++i) {
    const unsigned char c = declared16[i];
    const unsigned unit = c < 0x80 ? c : ((c & 0x1f) << 6) | (declared16[++i] & 0x3f);
    utf16le += char(unit & 0xff);
    utf16le += char(unit >> 8);
    utf16be += char(unit >> 8);
    utf16be += char(unit & 0xff);
  }

  const Outcome expected = Format(Write("utf8.xml", utf8));
  ASSERT_EQ(0, expected.exitCode) << expected.err;
  EXPECT_LE(25u, Count(expected.out, "l\xc3\xa4mp_clk_\xc3\x98")) << expected.out;
  EXPECT_EQ(Replaced(Replaced(ReadFile(kGolden), "lamp_clk", "l\xc3\xa4mp_clk_\xc3\x98"),
                     "lantern.ncd", "lant\xc3\xa9rn.ncd")
                .substr(0, 400),
            expected.out.substr(0, 400));
  for (const auto &[name, content] : std::vector<std::pair<std::string, std::string>>{
           {"latin1.xml", latin1}, {"utf16le.xml", utf16le}, {"utf16be.xml", utf16be}}) {
    const Outcome run = Format(Write(name, content));
    EXPECT_EQ(0, run.exitCode) << name << ": " << run.err;
    EXPECT_EQ(expected.out, run.out) << name;
  }
  // UTF-32, which libxml2 does not read, is named rather than called an empty document.
  std::string utf32;
  for (char c : std::string("<olReport/>")) {
    utf32 += c;
    utf32 += std::string(3, '\0');
  }
  for (const std::string &content : {utf32, "\xff\xfe" + std::string(2, '\0') + utf32}) {
    const std::string path = Write("utf32.xml", content);
    const Outcome run = Format(path);
    ExpectFailure(run, ParseError(32, "Unsupported encoding: the report is UTF-32"), path);
  }
}

TEST_F(Hostile, HugeAndNegativeWidthsAreCapped) {
  const std::string example = ReadFile(kExample);
  ASSERT_NE(std::string::npos, example.find("maxSiteLen=\"13\""));
  ASSERT_NE(std::string::npos, example.find("olDestWidth=\"12\""));
  std::vector<std::string> outputs;
  for (const char *width : {"2147483647", "-1", "99999999999"}) {
    std::string xml =
        Replaced(example, "maxSiteLen=\"13\"", std::string("maxSiteLen=\"") + width + "\"");
    xml = Replaced(xml, "olDestWidth=\"12\"", std::string("olDestWidth=\"") + width + "\"");
    xml = Replaced(xml, "olDestWidth=\"14\"", std::string("olDestWidth=\"") + width + "\"");
    const Outcome run = Format(Write(std::string("width") + width + ".xml", xml));
    EXPECT_EQ(0, run.exitCode) << width << ": " << run.err;
    EXPECT_EQ("", run.err);
    // The widest column is capped at 494: no line comes near a kilobyte.
    size_t longest = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      longest = std::max(longest, line.size());
    EXPECT_GT(longest, 494u) << width;
    EXPECT_LT(longest, 600u) << width;
    outputs.push_back(run.out);
  }
  // Beyond the int range saturates: the same as the largest int.
  EXPECT_EQ(outputs[0], outputs[2]);
}

// Every number of the report in turn replaced by one the analyser never writes.
std::string WithEveryNumber(const std::string &xml, const std::string &number) {
  std::string out;
  size_t copied = 0;
  for (size_t at = xml.find('>'); at != std::string::npos; at = xml.find('>', at + 1)) {
    const size_t end = xml.find_first_not_of("-.0123456789", at + 1);
    if (end == std::string::npos || end == at + 1 || xml[end] != '<')
      continue;
    out += xml.substr(copied, at + 1 - copied) + number;
    copied = end;
  }
  return out + xml.substr(copied);
}

TEST_F(Hostile, NumbersOutsideTheOrdinaryArePrintedAsTheCLibraryPrintsThem) {
  const std::string example = ReadFile(kExample);
  const std::string slack = "<olSlack>-0.318</olSlack>";
  ASSERT_NE(std::string::npos, example.find(slack));
  struct Case {
    const char *number;
    const char *shown;
  };
  for (const Case &c :
       {Case{"nan", "nanns"}, Case{"inf", "infns"}, Case{"-inf", "-infns"}, Case{"1e400", "infns"},
        Case{"0x1p3", "8.000ns"}, Case{"1e-400", "0.000ns"}}) {
    const std::string first =
        Replaced(example, slack, std::string("<olSlack>") + c.number + "</olSlack>");
    const Outcome run = Format(Write(std::string("slack") + c.number + ".xml", first));
    EXPECT_EQ(0, run.exitCode) << c.number << ": " << run.err;
    EXPECT_NE(std::string::npos,
              run.out.find(std::string("Slack (setup path):     ") + c.shown + " (requirement"))
        << c.number;

    const std::string every =
        Write(std::string("every") + c.number + ".xml", WithEveryNumber(example, c.number));
    for (const char *format : {"text", "events"}) {
      const Outcome all = Format(every, format);
      EXPECT_EQ(0, all.exitCode) << c.number << " " << format << ": " << all.err;
      EXPECT_LT(all.out.size(), 10 * example.size()) << c.number << " " << format;
    }
  }
}

TEST_F(Hostile, FormatDirectivesInTheReportArePrintedAsText) {
  const std::string directives = "%s%n%d%x%p%%";
  std::string xml = ReadFile(kExample);
  const size_t header = xml.find("?>") + 2;
  xml = xml.substr(0, header) +
        Replaced(Replaced(Replaced(xml.substr(header), "lamp_clk", "lamp" + directives + "_clk"),
                          "WARNING:Timing", directives + " WARNING:Timing"),
                 "lantern.ncd", "lan" + directives + "tern.ncd");
  const std::string path = Write("directives.xml", xml);
  const Outcome run = Format(path);
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ(2u, Count(run.out, directives + " WARNING:Timing"));
  EXPECT_LE(30u, Count(run.out, "lamp" + directives + "_clk"));
  EXPECT_NE(std::string::npos, run.out.find("lan" + directives + "tern.ncd"));
  EXPECT_EQ(std::string::npos, run.out.find("(null)"));
  const Outcome events = Format(path, "events");
  EXPECT_EQ(0, events.exitCode);
  EXPECT_LE(30u, Count(events.out, "lamp" + directives + "_clk"));
}

// Millions of elements and texts outside every section are dropped as they complete, so memory
// does not grow with them.
TEST_F(Hostile, ASectionPastItsMemoryCeilingStopsTheRun) {
  // One name list of 600,000 empty items (5 MB of XML): a section held whole until it ends, 40 MB
  // of nodes, past a ceiling of 16 MiB. A path report of as many paths is no section: its paths
  // go one by one, and the same ceiling holds it.
  std::string items, paths;
  for (int i = 0; i < 600000; ++i)
    items += "<olBEL/>";
  for (int i = 0; i < 60000; ++i)
    paths += "<olConstPath><olSlack>0.5</olSlack><olSrc>a</olSrc><olDest>b</olDest></olConstPath>";
  const std::string dense = Write("dense.xml", std::string(kLead) + "<olTimeGrp><olBELList>" +
                                                   items + "</olBELList></olTimeGrp></olReport>");
  const Outcome refused = Execute({"--max-section-memory", "16M", dense});
  ExpectFailure(refused,
                ParseError(1, "A section of the report takes more than 16 MiB of memory, the most "
                              "one section may take"),
                dense);
  EXPECT_TRUE(refused.out == kLeadText) << refused.out.size() << " bytes written";
  const std::string listed =
      Write("listed.xml", std::string(kLead) + "<olPathRpt>" + paths + "</olPathRpt></olReport>");
  const Outcome formatted = Execute({"--max-section-memory", "16M", listed});
  EXPECT_EQ(0, formatted.exitCode) << formatted.err;
  EXPECT_EQ(60000u, Count(formatted.out, "Slack: "));
  if (!kSanitized) {
    EXPECT_LT(refused.maxResidentKiB, 64 * 1024);
  }
}

TEST_F(Hostile, StrayTopLevelContentFormatsInConstantMemory) {
  const auto writeStray = [this](const std::string &name, size_t pieces) {
    std::ofstream out(Path(name), std::ios::binary);
    out << kLead;
    std::string block;
    for (size_t i = 0; i < pieces; i += 1000) {
      block.clear();
      for (int j = 0; j < 1000; ++j)
        block += "<olStray n=\"1\"><olDeeper>t</olDeeper></olStray>loose text ";
      out << block;
    }
    out << "<olWarn>WARNING:Tail - after the stray content.</olWarn></olReport>";
    return Path(name);
  };
  const std::string expected = std::string(kLeadText) + "WARNING:Tail - after the stray content.\n";
  const Outcome small = Format(writeStray("small.xml", 100000));
  const Outcome large = Format(writeStray("large.xml", 1000000)); // 3 million nodes, 55 MB
  EXPECT_EQ(0, small.exitCode);
  EXPECT_EQ(0, large.exitCode);
  EXPECT_EQ(expected, small.out);
  EXPECT_EQ(expected, large.out);
  if (!kSanitized) {
    // Kept nodes would cost well over 100 bytes each: 300 MB for the large file.
    EXPECT_LT(large.maxResidentKiB, small.maxResidentKiB + 4096)
        << small.maxResidentKiB << " KiB, then " << large.maxResidentKiB << " KiB";
  }
}

} // namespace
