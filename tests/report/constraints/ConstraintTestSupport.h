// Helpers shared by the constraint-area tests.
#pragma once

#include <string>
#include <vector>

#include "RecordingSink.h"

inline std::string Report(const std::string &body) {
  return "<olReport><olBody>" + body + "</olBody></olReport>";
}

using Lines = std::vector<std::string>;

// Calls of one kind, for whole-list checks: links as "text|target|object", the others as
// "text|level|flag" (level 0 for index entries).
inline Lines Calls(const RecordingSink &sink, SinkCall::Kind kind) {
  Lines calls;
  for (const SinkCall &call : sink.Calls(kind))
    calls.push_back(call.text + "|" +
                    (kind == SinkCall::Link
                         ? call.target + "|" + call.object
                         : std::to_string(call.number) + "|" + (call.flag ? "true" : "false")));
  return calls;
}
