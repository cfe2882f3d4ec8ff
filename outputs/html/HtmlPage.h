// The fixed parts of the HTML page: the head with its style sheet (page.css) and early script
// (early.js), the frame around the report text, and the script that builds the navigation once
// the text is in (logic.js and page.js). The files are embedded into the program at build time.
#pragma once

#include <string>
#include <vector>

// Everything before the report text; title is the report's file name.
void AppendHtmlPageStart(std::string &out, const std::string &title);
// Everything after it; complete false adds a notice that the report ends early. linkKinds: the
// link kinds the chunks' link tables refer to by index. summary: the JSON object the summary
// strip is filled from (header and totals).
void AppendHtmlPageEnd(std::string &out, bool complete, const std::vector<std::string> &linkKinds,
                       const std::string &summary);

// The page carries data for its script as JSON in <script type="application/json"> elements. A
// string there must not end its element or change how the browser reads it: '<' is written as
// \u003c (no closing tag, no comment opener), U+2028 and U+2029 as escapes, and bytes that are not
// UTF-8, and NUL, as U+FFFD, which is what the text pane shows for them.
void AppendScriptJsonString(std::string &out, const char *data, size_t size);
inline void AppendScriptJsonString(std::string &out, const std::string &text) {
  AppendScriptJsonString(out, text.data(), text.size());
}
// A number of the page's data: as few digits as read back to the same double; one that is not
// finite as the string "nan", "inf" or "-inf" (JSON has no such numbers).
void AppendScriptJsonNumber(std::string &out, double value);
