// The fixed parts of the HTML page: the head with its style sheet (page.css) and early script
// (early.js), the frame around the report text, and the script that builds the navigation once
// the text is in (logic.js and page.js). The files are embedded into the program at build time.
#pragma once

#include <string>
#include <vector>

// Everything before the report text; title is the report's file name.
void AppendHtmlPageStart(std::string &out, const std::string &title);
// Everything after it; complete false adds a notice that the report ends early. linkKinds: the
// link kinds the chunks' link tables refer to by index.
void AppendHtmlPageEnd(std::string &out, bool complete, const std::vector<std::string> &linkKinds);
