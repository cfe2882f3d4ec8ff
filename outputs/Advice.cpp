/*
 * Turns each classified timing path into a numbered block of advice text. FactsOf takes the
 * printed figures from the path's listing record, and CollectFigures adds the ones the
 * classification itself reports. BuildAdvice then walks kAdviceRules in table order and keeps one
 * sentence per applying rule, filling its placeholders from those figures or falling back to the
 * wording without them. AppendAdviceText lays the block out, and AdviceSink writes one block per
 * AddImprovementWizard call. Finish adds a closing note only when a complete run classified no
 * path. When the path has no record, every listing figure is empty, so sentences that need one use
 * their fallback or are dropped.
 */
#include "Advice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// ---------------------------------------------------------------------------------------------
// The advice table

using Figures = std::vector<std::pair<const char *, std::string>>;

// One sentence of advice and when it applies. Placeholders in braces name figures; a sentence
// whose figure the listing did not show falls back to the wording without it.
struct AdviceRule {
  // Identifies the rule in each AdviceSentence it produces.
  const char *key;
  // Tested against the path before any filling; a rule that does not apply adds nothing.
  bool (*applies)(const Qv_PathData &path);
  const char *text;
  const char *withoutFigures; // nullptr when every figure of text is always known
};

// These three adapters throw away the out-values so the Get...Info queries fit the predicate
// signature; CollectFigures asks again for the values themselves.
bool HasCrossClock(const Qv_PathData &path) {
  StringBase source, destination;
  return path.GetCrossClockDomainInfo(source, destination);
}
bool HasHighNetDelay(const Qv_PathData &path) {
  StringBase net;
  double delay;
  return path.GetHighNetDelayInfo(net, delay);
}
bool HasHighFanout(const Qv_PathData &path) {
  StringBase net;
  unsigned int fanout;
  return path.GetHighFanoutInfo(net, fanout);
}
// A portion of 0 means the report gave none, and one above 100 is rejected, so "route" (100 minus
// logic) never goes negative. The three portion rules below split the known range at 40 and 60, so
// at most one of them applies.
bool LogicPortionKnown(const Qv_PathData &path) {
  const double logic = path.GetLogicPortion();
  return logic > 0.0 && logic <= 100.0;
}

// In the order a reader should meet them: how badly the path fails, what kind of failure, then
// the causes the classification found, then what the listing says about where the time goes,
// and last the facts about unconstrained paths.
const AdviceRule kAdviceRules[] = {
    {"missed-goal", [](const Qv_PathData &p) { return p.GetMissedGoal() > 0.0; },
     "It misses its {requirement} requirement by {missed}%.",
     "It misses its requirement by {missed}%."},
    {"hold-violation", [](const Qv_PathData &p) { return p.IsHoldTimeViolated(); },
     "The data arrives too early for the hold time at the destination, with a clock skew of "
     "{skew}: route the clock on a global clock network to cut the skew rather than slow the "
     "data down.",
     "The data arrives too early for the hold time at the destination: route the clock on a "
     "global clock network to cut the skew rather than slow the data down."},
    {"cross-clock", HasCrossClock,
     "It crosses from clock {source-clock} to clock {destination-clock}: if the two clocks are "
     "unrelated, synchronise the signal and take the path out of timing analysis; if they are "
     "related, make sure the constraints state their real phase relation.",
     nullptr},
    {"same-clock", [](const Qv_PathData &p) { return p.IsSameClock(); },
     "Both ends are clocked by the same clock, so that clock's period and phase set the "
     "requirement.",
     nullptr},
    {"small-requirement", [](const Qv_PathData &p) { return p.IsSmallRequirement(); },
     "The requirement of {requirement} is below 2 ns, which leaves little room for logic and "
     "routing: check that the constraint uses the intended clock edges, or allow more than one "
     "clock cycle where the design permits it.",
     "The requirement is below 2 ns, which leaves little room for logic and routing: check that "
     "the constraint uses the intended clock edges, or allow more than one clock cycle where the "
     "design permits it."},
    {"rounding-error", [](const Qv_PathData &p) { return p.IsRoundingError(); },
     "A requirement this small (below 0.01 ns) is most likely a rounding artefact between two "
     "clocks whose periods have no simple ratio: constrain this clock crossing explicitly.",
     nullptr},
    {"large-skew", [](const Qv_PathData &p) { return p.IsLargeSkew(); },
     "The clock skew of {skew} is above 1 ns: put the clock on a global clock network so that "
     "both ends see its edge at nearly the same time.",
     "The clock skew is above 1 ns: put the clock on a global clock network so that both ends "
     "see its edge at nearly the same time."},
    {"large-clock-uncertainty", [](const Qv_PathData &p) { return p.IsLargeClockUncertainty(); },
     "The clock uncertainty of {uncertainty} is above 1 ns and is taken from every path of this "
     "clock: check the jitter and phase-error figures given for the clock.",
     "The clock uncertainty is above 1 ns and is taken from every path of this clock: check the "
     "jitter and phase-error figures given for the clock."},
    {"high-net-delay", HasHighNetDelay,
     "Net {slow-net} alone takes {slow-net-delay}: place its driver and loads closer together, "
     "or move the net off slow routing.",
     nullptr},
    {"high-fanout", HasHighFanout,
     "Net {fanout-net} drives {fanout} loads: duplicate its driver, or add a register stage, to "
     "split the load.",
     nullptr},
    {"long-carry-chain", [](const Qv_PathData &p) { return p.IsLongCarryChain(); },
     "It runs through a long carry chain (more than 30 carry stages): split the arithmetic into "
     "narrower pieces or pipeline it.",
     nullptr},
    {"state-machine", [](const Qv_PathData &p) { return p.IsStateMachine(); },
     "It runs through state-machine logic: a one-hot state encoding or registered outputs "
     "usually shorten such paths.",
     nullptr},
    {"clock-enable", [](const Qv_PathData &p) { return p.IsPassThruCE(); },
     "It passes through a clock-enable pin: if the enable is active only every few cycles, a "
     "multi-cycle constraint on these paths states the real requirement; otherwise register the "
     "enable.",
     nullptr},
    {"tristate-buffer", [](const Qv_PathData &p) { return p.IsPassThruTBUF(); },
     "It passes through a tristate buffer, which is slow inside the device: replace the internal "
     "tristate bus with a multiplexer.",
     nullptr},
    {"clock-multiplexer", [](const Qv_PathData &p) { return p.IsPassThruBUFGMUX(); },
     "It passes through a global clock multiplexer: check that no clock is used as data, or data "
     "as a clock, on this path.",
     nullptr},
    {"tristate-enable", [](const Qv_PathData &p) { return p.IsPassThruIOBTristateEnable(); },
     "It drives the tristate enable of an I/O pad: an output-enable register in the I/O block "
     "takes most of this delay off the path.",
     nullptr},
    {"reset-net", [](const Qv_PathData &p) { return p.IsNetNameHasReset(); },
     "A net on the path looks like a reset: if the reset is asynchronous, take it out of timing "
     "analysis.",
     nullptr},
    {"mostly-routing",
     [](const Qv_PathData &p) { return LogicPortionKnown(p) && p.GetLogicPortion() < 40.0; },
     "Routing takes {route}% of the delay and logic {logic}%: better placement, with the end "
     "points closer together, helps more than simpler logic.",
     nullptr},
    {"balanced",
     [](const Qv_PathData &p) {
       // Example: a logic portion of exactly 40 lands here and not in mostly-routing; 59.9 is
       // balanced, 60 is mostly-logic.
       return LogicPortionKnown(p) && p.GetLogicPortion() >= 40.0 && p.GetLogicPortion() < 60.0;
     },
     "Logic ({logic}%) and routing ({route}%) share the delay about evenly: fewer levels of "
     "logic and tighter placement both help.",
     nullptr},
    {"mostly-logic",
     [](const Qv_PathData &p) { return LogicPortionKnown(p) && p.GetLogicPortion() >= 60.0; },
     "Logic takes {logic}% of the delay: fewer levels of logic, by restructuring or pipelining, "
     "help more than placement.",
     nullptr},
    {"offset-in", [](const Qv_PathData &p) { return p.IsOffsetIn(); },
     "It is an input offset path: the data must reach the pad early enough before the clock "
     "edge; an input register in the I/O block or a delayed clock wins time.",
     nullptr},
    {"offset-out", [](const Qv_PathData &p) { return p.IsOffsetOut(); },
     "It is an output offset path: the clock-to-pad time counts; an output register in the I/O "
     "block and a fast clock path help.",
     nullptr},
    {"period", [](const Qv_PathData &p) { return p.IsPeriod(); },
     "It belongs to a clock period analysis: its delay limits the highest clock frequency.",
     nullptr},
    {"unconstrained", [](const Qv_PathData &p) { return p.IsUnconstrained(); },
     "No timing constraint covers this path, so nothing checks its delay: add one if its timing "
     "matters.",
     nullptr},
    {"source-pad", [](const Qv_PathData &p) { return p.IsSourcePad(); },
     "It starts at an input pad: an input offset constraint would cover it, or a pad-to-pad "
     "maximum delay when it also ends at a pad.",
     nullptr},
    {"source-flip-flop", [](const Qv_PathData &p) { return p.IsSourceFF(); },
     "It starts at a flip-flop, so it is timed from that flip-flop's clock edge.", nullptr},
    {"destination-pad", [](const Qv_PathData &p) { return p.IsDestinationPad(); },
     "It ends at an output pad: an output offset constraint would cover it.", nullptr},
    {"destination-flip-flop", [](const Qv_PathData &p) { return p.IsDestinationFF(); },
     "It ends at a flip-flop: a period constraint on that flip-flop's clock would cover it.",
     nullptr},
    {"setup", [](const Qv_PathData &p) { return p.IsSetup(); },
     "Its destination has a setup check, so its delay counts against a clock edge once the path "
     "is constrained.",
     nullptr},
    {"zero-paths", [](const Qv_PathData &p) { return p.IsZeroPaths(); },
     "No path items were analysed for the constraint: check that its groups name existing "
     "elements.",
     nullptr},
};

// Two decimals with trailing zeros trimmed.
std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string result = text;
  // 7.95 stays, 29.70 reads 29.7 and 40.00 reads 40.
  while (result.back() == '0')
    result.pop_back();
  // Because "%.2f" always prints a point, trimming zeros stops at it at the latest: "0.00" becomes
  // "0." and then "0".
  if (result.back() == '.')
    result.pop_back();
  return result;
}

// Three decimals with the unit attached: 3.4567 gives "3.457ns".
std::string Nanoseconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3fns", value);
  return text;
}

// Names here must match the rules' placeholders exactly. Requirement, skew and uncertainty are
// always pushed but may be empty strings, which Fill treats as unknown. The others are pushed only
// when the classification reports them.
Figures CollectFigures(const Qv_PathData &path, const PathFacts &facts) {
  Figures figures;
  figures.emplace_back("requirement", facts.requirement);
  figures.emplace_back("skew", facts.skew);
  figures.emplace_back("uncertainty", facts.uncertainty);
  if (path.GetMissedGoal() > 0.0)
    figures.emplace_back("missed", Percent(path.GetMissedGoal()));
  if (LogicPortionKnown(path)) {
    figures.emplace_back("logic", Percent(path.GetLogicPortion()));
    figures.emplace_back("route", Percent(100.0 - path.GetLogicPortion()));
  }
  // One string serves all three queries, each filling it afresh before its value is copied out.
  StringBase first, second;
  if (path.GetCrossClockDomainInfo(first, second)) {
    figures.emplace_back("source-clock", first.str());
    figures.emplace_back("destination-clock", second.str());
  }
  double delay;
  if (path.GetHighNetDelayInfo(first, delay)) {
    figures.emplace_back("slow-net", first.str());
    figures.emplace_back("slow-net-delay", Nanoseconds(delay));
  }
  unsigned int fanout;
  if (path.GetHighFanoutInfo(first, fanout)) {
    figures.emplace_back("fanout-net", first.str());
    figures.emplace_back("fanout", std::to_string(fanout));
  }
  return figures;
}

// The sentence with its placeholders filled in; false when a figure is unknown.
bool Fill(const char *text, const Figures &figures, std::string &sentence) {
  // Example: "It misses its {requirement} requirement by {missed}%." with an empty requirement
  // fails at the first brace, so BuildAdvice tries the fallback. A '{' without a closing '}' also
  // fails, while a lone '}' is copied as text.
  sentence.clear();
  for (const char *at = text; *at;) {
    const char *open = std::strchr(at, '{');
    if (!open) {
      sentence += at;
      break;
    }
    // Copies the literal text up to the brace.
    sentence.append(at, open);
    const char *close = std::strchr(open, '}');
    if (!close)
      return false;
    const std::string name(open + 1, close);
    bool found = false;
    for (const auto &figure : figures) {
      // The first figure of that name with a non-empty value wins.
      if (name == figure.first && !figure.second.empty()) {
        sentence += figure.second;
        found = true;
        break;
      }
    }
    if (!found)
      return false;
    // Resumes scanning right after the closing brace.
    at = close + 1;
  }
  return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The facts of a listing

namespace {

// A figure as the listing prints it.
std::string Printed(const std::optional<double> &value) {
  // An absent value becomes an empty string, which Fill counts as an unknown figure.
  if (!value)
    return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "%.3fns", *value);
  return text;
}

// An end point as the listing names it: "src_q (FF)".
std::string EndPoint(const std::optional<std::string> &name,
                     const std::optional<std::string> &kind) {
  if (!name)
    return std::string();
  // Without a kind the bare name is used.
  return kind ? *name + " (" + *kind + ")" : *name;
}

} // namespace

// When the path has no record, every field stays empty and the advice carries only what the
// classification itself reports.
PathFacts FactsOf(const Qv_PathData &path) {
  PathFacts facts;
  Qv_PathRecord listing;
  // The record is default-constructed, so nothing stale survives a false return.
  if (!path.GetPathRecord(listing))
    return facts;
  facts.constraint = listing.constraint.value_or(std::string());
  // Label and figure are taken only together, so the heading is never a label without its number.
  if (listing.headline && listing.value) {
    facts.measure = *listing.headline;
    facts.value = Printed(listing.value);
  }
  facts.source = EndPoint(listing.source, listing.sourceKind);
  facts.destination = EndPoint(listing.destination, listing.destinationKind);
  facts.requirement = Printed(listing.requirement);
  facts.skew = Printed(listing.clockSkew);
  facts.uncertainty = Printed(listing.clockUncertainty);
  return facts;
}

// ---------------------------------------------------------------------------------------------
// Advice

Advice BuildAdvice(const Qv_PathData &path, const PathFacts &facts) {
  // Example heading: a headline "Slack (setup path)" with value -0.412 gives "Slack (setup path)
  // -0.412ns". Without a headline, the block is headed by its number alone.
  Advice advice;
  if (!facts.measure.empty() && !facts.value.empty())
    advice.heading = facts.measure + " " + facts.value;
  advice.constraint = facts.constraint;
  advice.source = facts.source;
  advice.destination = facts.destination;

  const Figures figures = CollectFigures(path, facts);
  // Sentences come out in table order, whatever order the predicates would be asked in otherwise.
  for (const AdviceRule &rule : kAdviceRules) {
    if (!rule.applies(path))
      continue;
    std::string sentence;
    // Tries the full wording first, then the fallback. Fill clears the sentence on each attempt,
    // so text from the failed attempt never leaks. A rule whose figures are missing and that has
    // no fallback is dropped.
    if (!Fill(rule.text, figures, sentence) &&
        !(rule.withoutFigures && Fill(rule.withoutFigures, figures, sentence)))
      continue;
    advice.sentences.push_back(AdviceSentence{rule.key, std::move(sentence)});
  }
  return advice;
}

// Layout: "Path 3: heading", then indented Constraint, From and To lines when known, then one "  -
// " line per sentence. A blank line closes the block so consecutive blocks stay apart.
void AppendAdviceText(std::string &out, unsigned long number, const Advice &advice) {
  out += "Path " + std::to_string(number);
  if (!advice.heading.empty())
    out += ": " + advice.heading;
  out += '\n';
  if (!advice.constraint.empty())
    out += "  Constraint:  " + advice.constraint + '\n';
  if (!advice.source.empty())
    out += "  From:        " + advice.source + '\n';
  if (!advice.destination.empty())
    out += "  To:          " + advice.destination + '\n';
  for (const AdviceSentence &sentence : advice.sentences)
    out += "  - " + sentence.text + '\n';
  out += '\n';
}

// Written without its terminating NUL; the length below subtracts it.
const char kNoAdvice[] = "No path of this report was classified for advice: it lists no failing "
                         "or unconstrained path of a physical design.\n";

// The buffer is reused across paths and cleared first. The counter is bumped before formatting, so
// the first path is numbered 1.
void AdviceSink::AddImprovementWizard(const Qv_PathData &path) {
  m_text.clear();
  AppendAdviceText(m_text, ++m_paths, BuildAdvice(path, FactsOf(path)));
  m_out.Write(m_text);
  // Stop the formatting at the first failed write rather than advise nobody on the rest.
  m_out.CheckWritten();
}

// An incomplete run writes no note, since finding no classified path then proves nothing about the
// report.
void AdviceSink::Finish(bool complete) {
  if (complete && m_paths == 0)
    m_out.Write(kNoAdvice, sizeof kNoAdvice - 1);
}
