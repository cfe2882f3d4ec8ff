#include "HtmlPage.h"

#include "Escaping.h"

// The page's style sheet and scripts, embedded at build time from the files of the same names
// beside this one (see outputs/CMakeLists.txt): page.css, early.js, logic.js and page.js.
extern const char kPageStyle[];
extern const char kPageEarlyScript[];
extern const char kPageLogicScript[];
extern const char kPageScript[];

namespace {

// Inline only: the page must open from a file without fetching anything, and the policy below
// forbids every request, so a stray reference fails visibly instead of leaking.
const char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'; script-src "
                       "'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'";

const char kFrameStart[] =
    R"HTML(<header class="top"><span class="brand">Timing report</span>)HTML";

const char kFrameMiddle[] = R"HTML(<span class="stats" id="stats"></span>
<label class="switch" title="Hide the listings of paths and nets that meet their requirement"><input type="checkbox" id="failing-only"><span>Failing paths only</span></label>
</header>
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
<main id="pane"><div id="report">)HTML";

} // namespace

void AppendHtmlPageStart(std::string &out, const std::string &title) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kPolicy;
  out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"qv-report\">\n<title>";
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += " &middot; timing report</title>\n<style>";
  out += kPageStyle;
  out += "</style>\n<script>";
  out += kPageEarlyScript;
  out += "</script>\n</head>\n<body>\n";
  out += kFrameStart;
  out += "<span class=\"file\">";
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += "</span>";
  out += kFrameMiddle;
}

void AppendHtmlPageEnd(std::string &out, bool complete, const std::vector<std::string> &linkKinds) {
  out += "</div>";
  if (!complete)
    out += "<div class=\"notice\" role=\"alert\">The report ends here: the rest of the file could "
           "not be read.</div>";
  out += "</main>\n</div>\n<script type=\"application/json\" id=\"qv-kinds\">";
  // JSON inside a script element: no '<' may start a closing tag.
  std::string kinds = "[";
  for (size_t i = 0; i < linkKinds.size(); ++i) {
    if (i)
      kinds += ',';
    AppendJsonString(kinds, linkKinds[i].data(), linkKinds[i].size());
  }
  kinds += ']';
  for (char c : kinds) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  out += "</script>\n<script>";
  // One element: the logic first, since the page's part uses it.
  out += kPageLogicScript;
  out += kPageScript;
  out += "</script>\n</body>\n</html>\n";
}
