/*
 * Builds the fixed HTML around a report page and escapes values for the page's embedded JSON.
 * AppendHtmlPageStart writes the head (security policy, embedded styles, early script) and the
 * frame, up to the open report container. The caller then writes the report text, and
 * AppendHtmlPageEnd closes that container and adds the dashboard, the link kinds and summary as
 * JSON data elements, and the main scripts. The two calls must bracket the text in that order: the
 * start leaves <main id="pane"><div id="report"> open, and only the end closes it.
 */
#include "HtmlPage.h"

#include <cmath>

#include "Escaping.h"
#include "PathFields.h"

// The page's style sheets and scripts, embedded at build time from the files of the same names
// beside this one (see outputs/CMakeLists.txt): base.css (shared with the comparison page),
// page.css, early.js, logic.js and page.js.
extern const char kBaseStyle[];
extern const char kPageStyle[];
extern const char kPageEarlyScript[];
extern const char kPageLogicScript[];
extern const char kPageScript[];

namespace {

// Inline only: the page must open from a file without fetching anything, and the policy below
// forbids every request, so a stray reference fails visibly instead of leaking.
const char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'; script-src "
                       "'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'";

// Left open after the brand: AppendHtmlPageStart writes the escaped file name between this and
// kFrameMiddle.
const char kFrameStart[] =
    R"HTML(<header class="top"><span class="brand">Timing report</span>)HTML";

// Ends inside the report pane with <main id="pane"><div id="report"> still open; AppendHtmlPageEnd
// closes both before kFrameEnd. The elements with ids but no content (stats, summary, outline,
// path-rows and the like) are left empty here.
const char kFrameMiddle[] = R"HTML(<span class="stats" id="stats"></span>
<label class="switch" title="Hide the listings of paths and nets that meet their requirement"><input type="checkbox" id="failing-only"><span>Failing paths only</span></label>
</header>
<div class="strip">
<div class="views" role="tablist" aria-label="Views">
<button type="button" role="tab" data-view="report" aria-controls="pane" aria-selected="true" class="on">Report</button>
<button type="button" role="tab" data-view="paths" aria-controls="paths-view" aria-selected="false">Paths <b id="n-paths"></b></button>
<button type="button" role="tab" data-view="dash" aria-controls="dash-view" aria-selected="false">Dashboard</button>
</div>
<dl class="figures" id="summary" aria-label="Timing summary"></dl>
</div>
<div class="layout">
<nav class="side" aria-label="Report navigation">
<div class="tabs" role="tablist">
<button type="button" role="tab" data-tab="outline" class="on">Outline</button>
<button type="button" role="tab" data-tab="index">Index <b id="n-index"></b></button>
<button type="button" role="tab" data-tab="messages">Messages <b id="n-messages"></b></button>
<button type="button" role="tab" data-tab="object">Object</button>
</div>
<section class="panel on" id="tab-outline"><p class="muted">Loading the report&hellip;</p><ul class="tree" id="outline"></ul></section>
<section class="panel" id="tab-index"><input class="filter" id="filter" type="search" placeholder="Filter the index (press /)" aria-label="Filter the index"><ul class="list" id="index-list"></ul></section>
<section class="panel msgs" id="tab-messages"><div class="counts" id="message-counts"></div><ul class="list" id="message-list"></ul></section>
<section class="panel obj" id="tab-object"><p class="muted" id="object-hint">Click a net, BEL, comp or design name in the report to see every place it occurs.</p><div id="object"></div></section>
</nav>
<div class="work">
<section class="paths" id="paths-view" aria-label="Listed paths">
<div class="toolbar">
<label>Filter <input type="search" id="path-filter" placeholder="Name, net or clock" autocomplete="off"></label>
<label>Clock <select id="path-clock"><option value="">Any</option></select></label>
<label>Constraint <select id="path-constraint"><option value="">Any</option></select></label>
<label class="check"><input type="checkbox" id="path-failing">Failing only</label>
<span class="chips" id="path-chips"></span>
<span class="count" id="path-count" role="status"></span>
</div>
<div class="grid" id="path-scroll" tabindex="0" aria-label="Listed paths: the arrow keys move through the rows, Enter opens the listing">
<table class="table" id="path-table"><colgroup id="path-cols"></colgroup><thead><tr id="path-head"></tr></thead><tbody id="path-rows"></tbody></table>
</div>
</section>
<main id="pane"><div id="report">)HTML";

// After the report pane: the dashboard, which covers the pane while it is shown (so that the
// pane keeps its place), and the ends of the frame.
const char kFrameEnd[] = R"HTML(
<section class="dash" id="dash-view" aria-label="Dashboard">
<section class="card"><h2>Slack of the listed paths</h2><div id="histogram"></div></section>
<section class="card"><h2>Clock crossings</h2><p class="hint">Worst slack and listed paths from each source clock (rows) to each destination clock (columns)</p><div id="matrix"></div></section>
<section class="card wide"><h2>Constraints</h2><div id="constraints"></div></section>
</section>
</div>
</div>
)HTML";

} // namespace

void AppendHtmlPageStart(std::string &out, const std::string &title) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kPolicy;
  out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"qv-report\">\n<title>";
  // The title is the report's file name and may hold '<' or '&', so it is escaped both here and in
  // the header span.
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += " &middot; timing report</title>\n<style>";
  out += kBaseStyle;
  out += kPageStyle;
  out += "</style>\n<script>";
  out += kPageEarlyScript;
  // The early script sits in the head and so runs before the body is parsed; the others come at
  // the end of the body, after every element of the frame.
  out += "</script>\n</head>\n<body>\n";
  out += kFrameStart;
  out += "<span class=\"file\">";
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += "</span>";
  out += kFrameMiddle;
}

void AppendHtmlPageEnd(std::string &out, bool complete, const std::vector<std::string> &linkKinds,
                       const std::string &summary) {
  // Closes the <div id="report"> left open by the start. The early-end notice goes after the
  // report text but still inside main.
  out += "</div>";
  if (!complete)
    out += "<div class=\"notice\" role=\"alert\">The report ends here: the rest of the file could "
           "not be read.</div>";
  out += "</main>";
  out += kFrameEnd;
  // The kinds form a JSON array in index order, so the kind number a chunk's link table holds is a
  // position here: kind 1 is the second string.
  out += "<script type=\"application/json\" id=\"qv-kinds\">[";
  for (size_t i = 0; i < linkKinds.size(); ++i) {
    if (i)
      out += ',';
    AppendScriptJsonString(out, linkKinds[i]);
  }
  out += "]</script>\n<script type=\"application/json\" id=\"qv-summary\">";
  // Written as given, with no escaping: the caller must pass JSON whose strings were already
  // written with AppendScriptJsonString.
  out += summary;
  out += "</script>\n<script>";
  // One element: the logic first, since the page's part uses it.
  out += kPageLogicScript;
  out += kPageScript;
  out += "</script>\n</body>\n</html>\n";
}

void AppendScriptJsonString(std::string &out, const char *data, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
  out += '"';
  for (size_t i = 0; i < size;) {
    const unsigned char c = bytes[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '<') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      // '<' and the control characters; NUL as the text pane shows it.
      if (c == 0) {
        out += "\\ufffd";
      } else {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
      }
      ++i;
      continue;
    }
    // Zero means the byte starts no valid sequence. Only that one byte becomes U+FFFD and the walk
    // resumes at the next byte, so each stray byte costs one replacement.
    const size_t length = Utf8SequenceLength(bytes + i, size - i);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
    } else if (length == 3 && c == 0xE2 && bytes[i + 1] == 0x80 &&
               (bytes[i + 2] == 0xA8 || bytes[i + 2] == 0xA9)) {
      out += bytes[i + 2] == 0xA8 ? "\\u2028" : "\\u2029";
      i += 3;
    } else {
      // Any other well-formed sequence is copied whole, so multibyte text stays UTF-8 rather than
      // turning into escapes.
      out.append(data + i, length);
      i += length;
    }
  }
  out += '"';
}

void AppendScriptJsonNumber(std::string &out, double value) {
  // A finite value is a bare JSON number. Any other value is wrapped in quotes so the output stays
  // valid JSON, which turns an infinite slack into a string.
  if (std::isfinite(value)) {
    AppendShortestNumber(out, value);
    return;
  }
  out += '"';
  AppendShortestNumber(out, value);
  out += '"';
}
