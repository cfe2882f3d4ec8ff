#include "HtmlPage.h"

#include "HtmlSink.h"

namespace {

// Inline only: the page must open from a file without fetching anything, and the policy below
// forbids every request, so a stray reference fails visibly instead of leaking.
const char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'; script-src "
                       "'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'";

const char kStyle[] = R"CSS(
:root{--lh:18px;--mono:ui-monospace,"DejaVu Sans Mono","Liberation Mono",Menlo,Consolas,monospace;
--sans:system-ui,-apple-system,"Segoe UI","DejaVu Sans","Liberation Sans",sans-serif;
--ink:#1d232b;--muted:#5f6b7a;--line:#dde1e6;--accent:#1f6feb;--fail:#c62828;--link:#0b57d0}
*{box-sizing:border-box}
html,body{height:100%;margin:0}
body{display:flex;flex-direction:column;font:14px/1.45 var(--sans);color:var(--ink);background:#f6f7f9}
.top{display:flex;align-items:center;gap:18px;padding:9px 18px;background:#1c2430;color:#e8edf3;flex:none}
.brand{font-weight:650;letter-spacing:.02em;white-space:nowrap}
.file{color:#9fb0c3;font:13px var(--mono);overflow:hidden;text-overflow:ellipsis;white-space:nowrap;min-width:0}
.stats{display:flex;gap:8px;margin-left:auto;font-size:12.5px;white-space:nowrap}
.stat{padding:2px 9px;border-radius:10px;background:#2b3646}
.stat.bad{background:#6b2020;color:#ffe1e1}
.switch{display:flex;align-items:center;gap:8px;cursor:pointer;font-size:13px;user-select:none;white-space:nowrap}
.switch input{appearance:none;width:34px;height:18px;border-radius:9px;background:#4a5566;position:relative;cursor:pointer;margin:0;transition:background .15s}
.switch input::after{content:"";position:absolute;top:2px;left:2px;width:14px;height:14px;border-radius:50%;background:#fff;transition:left .15s}
.switch input:checked{background:#e05252}
.switch input:checked::after{left:18px}
.switch input:focus-visible{outline:2px solid #8ab4f8;outline-offset:2px}
.layout{flex:1;display:flex;min-height:0}
.side{width:300px;flex:none;display:flex;flex-direction:column;background:#fff;border-right:1px solid var(--line);min-height:0}
.tabs{display:flex;border-bottom:1px solid var(--line);flex:none}
.tabs button{flex:auto;border:0;border-bottom:2px solid transparent;background:none;padding:9px 6px 7px;font:inherit;font-size:13px;white-space:nowrap;color:var(--muted);cursor:pointer}
.tabs button:hover{color:var(--ink)}
.tabs button.on{color:var(--ink);border-bottom-color:var(--accent);font-weight:600}
.tabs b{font-weight:500;font-size:11.5px;color:var(--muted)}
.panel{display:none;flex:1;overflow:auto;padding:8px 0 16px;min-height:0}
.panel.on{display:block}
.muted{color:var(--muted);padding:4px 14px;font-size:13px;margin:0}
.tree,.tree ul,.list{list-style:none;margin:0;padding:0}
.tree ul{padding-left:14px}
.tree a,.list a{display:block;padding:3px 14px;color:var(--ink);text-decoration:none;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;border-left:3px solid transparent;cursor:pointer}
.tree a:hover,.list a:hover{background:#eef2f7}
.tree a.cur,.list a.cur{background:#e7f0fe;border-left-color:var(--accent)}
.tree .l0>a{font-weight:600;margin-top:5px}
.tree .l2>a{color:var(--muted);font-size:13px}
.tree .fail>a{color:var(--fail)}
.tree .fail>a::before,.list .f>a::before{content:"";display:inline-block;width:7px;height:7px;border-radius:50%;background:var(--fail);margin-right:7px;vertical-align:1px}
.list a{font:12px/1.6 var(--mono);white-space:pre}
.list .f>a{color:var(--fail);font-weight:600}
.fo .list .pass{display:none}
.filter{display:block;margin:2px 14px 8px;width:calc(100% - 28px);padding:6px 9px;border:1px solid #c9d1db;border-radius:6px;font:inherit;font-size:13px}
.filter:focus{outline:2px solid #b6d0fb;border-color:var(--accent)}
.counts{display:flex;gap:8px;padding:2px 14px 8px}
.badge{display:inline-block;font-size:11px;font-weight:600;padding:1px 7px;border-radius:9px;margin-right:7px;vertical-align:1px}
.badge.w{background:#fff1d6;color:#8a5300}
.badge.i{background:#e3eefc;color:#174ea6}
.msgs a{white-space:normal;font:13px/1.45 var(--sans);padding:6px 14px;border-bottom:1px solid #f0f2f5}
.obj h3{margin:4px 14px 2px;font-size:12px;text-transform:uppercase;letter-spacing:.06em;color:var(--muted)}
.obj .name{margin:0 14px 6px;font:600 13px/1.4 var(--mono);word-break:break-all}
.obj pre{margin:4px 14px 8px;padding:8px;background:#f6f7f9;border-radius:6px;font:12px/1.5 var(--mono);white-space:pre-wrap}
.obj .list a{display:flex;gap:8px;font-family:var(--sans);font-size:12.5px;white-space:normal}
.obj .ln{flex:none;min-width:74px;color:var(--muted);font:12px var(--mono)}
#pane{flex:1;overflow:auto;background:#fff;min-width:0;position:relative}
#report{font:13px/18px var(--mono);white-space:pre;tab-size:8;padding:14px 24px 45vh;width:max-content;min-width:100%}
.c{content-visibility:auto;contain-intrinsic-size:auto 100ch auto calc(var(--n) * var(--lh))}
.ls{content-visibility:auto;contain-intrinsic-size:auto 100ch auto calc(var(--n) * var(--lh));display:grid;grid-template-columns:max-content auto;grid-template-rows:auto 1fr;justify-content:start;margin-left:-14px;padding-left:11px;border-left:3px solid transparent}
.ls.f{border-left-color:#e57373}
.ls.w{contain-intrinsic-size:auto 100ch auto max(calc(var(--n) * var(--lh)), 300px)}
.fo .ls:not(.f){display:none}
.lh{grid-area:1/1}
.lb{grid-area:2/1}
#report a[data-k]{color:var(--link);text-decoration:none;cursor:pointer;border-radius:2px}
#report a[data-k]:hover{text-decoration:underline}
#report a[data-k=delayNameHelp]{color:inherit;text-decoration:underline dotted #9aa5b1}
#report a.hl{background:#ffe58a;box-shadow:0 0 0 1px #f2c94c}
#report a.cur{background:#ffb74d;box-shadow:0 0 0 2px #e65100}
.st,.ix,.ms{scroll-margin-top:10px}
.here::before{content:"";position:absolute;left:0;right:0;height:var(--lh);background:#ffe58a;opacity:.55;pointer-events:none;animation:fade 1.6s forwards}
.ls.here{animation:glow 1.6s}
@keyframes fade{to{opacity:0}}
@keyframes glow{from{background:#fff4c4}to{background:transparent}}
.adv{grid-area:1/2/3/3;align-self:start;position:sticky;top:12px;width:330px;margin:2px 0 14px 28px;padding:11px 15px 12px;white-space:normal;font:13px/1.5 var(--sans);color:var(--ink);background:#fffaf0;border:1px solid #f0dcae;border-left:4px solid #e0a030;border-radius:7px;box-shadow:0 1px 3px rgba(16,24,40,.06);user-select:none}
.ls.f .adv{background:#fff6f5;border-color:#f3c9c5;border-left-color:var(--fail)}
.adv.solo{position:static;margin:8px 0 12px}
.adv-h{display:flex;justify-content:space-between;align-items:baseline;font-size:11.5px;text-transform:uppercase;letter-spacing:.07em;color:var(--muted)}
.adv-tag{font-weight:700;color:#9a6200}
.ls.f .adv-tag{color:var(--fail)}
.adv-m{font-weight:650;font-size:14px;margin:3px 0 6px}
.adv dl{display:grid;grid-template-columns:auto 1fr;gap:1px 10px;margin:0 0 8px;font-size:12.5px}
.adv dt{color:var(--muted)}
.adv dd{margin:0;font-family:var(--mono);font-size:12px;word-break:break-all}
.adv ul{margin:0;padding-left:18px}
.adv li{margin:3px 0}
.notice{margin:16px 24px;padding:10px 14px;border:1px solid #e6b3b3;background:#fdecec;color:#7a1c1c;border-radius:6px;font:14px var(--sans)}
)CSS";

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

const char kScript[] = R"JS(
(function () {
  'use strict';
  var doc = document, report = doc.getElementById('report');
  function byId(id) { return doc.getElementById(id); }
  function make(tag, cls, text) {
    var e = doc.createElement(tag);
    if (cls) e.className = cls;
    if (text != null) e.textContent = text;
    return e;
  }
  function count(n) { return n.toLocaleString('en-US'); }
  var subtopics = Array.prototype.slice.call(report.getElementsByClassName('st'));
  var entries = Array.prototype.slice.call(report.getElementsByClassName('ix'));
  var messages = Array.prototype.slice.call(report.getElementsByClassName('ms'));
  var listings = report.getElementsByClassName('ls');
  var failing = report.querySelectorAll('.ls.f').length;
  var cards = report.getElementsByClassName('adv').length;
  var failingOnly = byId('failing-only');

  // Tabs.
  var tabs = doc.querySelectorAll('.tabs button');
  function showTab(name) {
    for (var i = 0; i < tabs.length; i++) {
      var on = tabs[i].getAttribute('data-tab') === name;
      tabs[i].classList.toggle('on', on);
      tabs[i].setAttribute('aria-selected', on ? 'true' : 'false');
      byId('tab-' + tabs[i].getAttribute('data-tab')).classList.toggle('on', on);
    }
  }
  for (var t = 0; t < tabs.length; t++)
    tabs[t].addEventListener('click', function () { showTab(this.getAttribute('data-tab')); });

  // Scrolling to a place: a listing glows, a marker lights its line.
  var current = null;
  function setCurrent(link) {
    if (current) current.classList.remove('cur');
    current = link;
    if (link) link.classList.add('cur');
  }
  function reveal(target) {
    var listing = target.closest('.ls');
    if (failingOnly.checked && listing && !listing.classList.contains('f')) {
      failingOnly.checked = false;
      doc.body.classList.remove('fo');
    }
    target.scrollIntoView({block: target.classList.contains('ls') ? 'start' : 'center'});
    var lit = target.classList.contains('ls') || target.tagName === 'A' ? null : target;
    if (lit) {
      lit.classList.remove('here');
      void lit.offsetWidth;
      lit.classList.add('here');
    }
  }
  function jump(link, target) {
    link.addEventListener('click', function (e) {
      e.preventDefault();
      reveal(target);
      var list = link.closest('ul.list, ul.tree');
      if (list && list.id !== 'object-places') {
        var old = list.querySelector('a.cur');
        if (old) old.classList.remove('cur');
        link.classList.add('cur');
      }
    });
  }

  // Outline: levels 0, 1 and 2 nested; a level without a parent hangs from the nearest above.
  var outline = byId('outline');
  byId('tab-outline').removeChild(byId('tab-outline').firstChild);
  var last = [null, null, null];
  subtopics.forEach(function (s) {
    var level = Math.min(2, Math.max(0, parseInt(s.getAttribute('data-v'), 10) || 0));
    var parent = outline;
    for (var k = level - 1; k >= 0; k--) {
      if (last[k]) {
        parent = last[k].querySelector(':scope > ul');
        if (!parent) { parent = make('ul'); last[k].appendChild(parent); }
        break;
      }
    }
    var item = make('li', 'l' + level + (s.getAttribute('data-f') === '1' ? ' fail' : ''));
    var link = make('a', null, s.getAttribute('data-t') || '(untitled)');
    link.href = '#' + s.id;
    link.title = link.textContent;
    jump(link, s);
    item.appendChild(link);
    parent.appendChild(item);
    last[level] = item;
    for (k = level + 1; k < 3; k++) last[k] = null;
  });
  if (!subtopics.length) outline.appendChild(make('li', 'muted', 'This report has no sections.'));

  // Index with its filter.
  var indexList = byId('index-list'), indexItems = [], indexTexts = [];
  var fragment = doc.createDocumentFragment();
  entries.forEach(function (e) {
    var text = e.getAttribute('data-t') || '';
    var cls = e.getAttribute('data-f') === '1' ? 'f' : (e.classList.contains('ls') ? 'pass' : '');
    var item = make('li', cls);
    var link = make('a', null, text || '(no text)');
    link.href = '#' + e.id;
    link.title = text;
    jump(link, e);
    item.appendChild(link);
    fragment.appendChild(item);
    indexItems.push(item);
    indexTexts.push(text.toLowerCase());
  });
  indexList.appendChild(fragment);
  byId('n-index').textContent = count(entries.length);
  var filter = byId('filter'), filterTimer = 0;
  function applyFilter() {
    var q = filter.value.trim().toLowerCase();
    for (var i = 0; i < indexItems.length; i++)
      indexItems[i].hidden = q !== '' && indexTexts[i].indexOf(q) < 0;
  }
  filter.addEventListener('input', function () {
    clearTimeout(filterTimer);
    filterTimer = setTimeout(applyFilter, indexItems.length > 5000 ? 120 : 0);
  });
  doc.addEventListener('keydown', function (e) {
    if (e.key === '/' && doc.activeElement !== filter) {
      e.preventDefault();
      showTab('index');
      filter.focus();
    }
  });

  // Messages, counted by kind.
  var kinds = {'1': ['w', 'Warning', 0], '7': ['i', 'Info', 0]};
  var messageList = byId('message-list');
  messages.forEach(function (m) {
    var kind = kinds[m.getAttribute('data-y')] || ['i', 'Message', 0];
    kind[2]++;
    var item = make('li'), link = make('a');
    link.appendChild(make('span', 'badge ' + kind[0], kind[1]));
    link.appendChild(doc.createTextNode(m.getAttribute('data-t') || ''));
    link.href = '#' + m.id;
    jump(link, m);
    item.appendChild(link);
    messageList.appendChild(item);
  });
  var counts = byId('message-counts');
  counts.appendChild(make('span', 'badge w', count(kinds['1'][2]) + ' warnings'));
  counts.appendChild(make('span', 'badge i', count(kinds['7'][2]) + ' information'));
  if (!messages.length) messageList.appendChild(make('li', 'muted', 'No warnings or information.'));
  byId('n-messages').textContent = count(messages.length);

  // Header figures.
  var stats = byId('stats');
  function stat(text, bad) { stats.appendChild(make('span', 'stat' + (bad ? ' bad' : ''), text)); }
  stat(count(listings.length) + ' listings');
  stat(count(failing) + ' failing', failing > 0);
  stat(count(cards) + ' advice');
  stat(count(kinds['1'][2]) + ' warnings', kinds['1'][2] > 0);

  failingOnly.addEventListener('change', function () {
    doc.body.classList.toggle('fo', failingOnly.checked);
  });

  // Names: every occurrence of the clicked object, highlighted and listed with its place.
  var kindNames = {net: 'Net', netpath: 'Net', bel: 'BEL', comp: 'Comp', design: 'Design',
                   path: 'Path', delayNameHelp: 'Delay type'};
  function identity(a) {
    var k = a.getAttribute('data-k'), o = a.getAttribute('data-o');
    if (k === 'netpath') return 'net\n' + a.textContent;
    if (k === 'net' || k === 'bel' || k === 'comp' || k === 'design')
      return k + '\n' + (o === null ? a.textContent : o);
    return k + '\n' + a.textContent;
  }
  function lineOf(node) {
    var chunk = node.closest('.c');
    if (!chunk) return 0;
    var range = doc.createRange();
    range.setStart(chunk, 0);
    range.setEndBefore(node);
    var text = range.toString(), n = 0, at = -1;
    while ((at = text.indexOf('\n', at + 1)) !== -1) n++;
    return parseInt(chunk.getAttribute('data-l'), 10) + n;
  }
  function sectionAt(line) {
    var lo = 0, hi = subtopics.length - 1, found = null;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1;
      if (parseInt(subtopics[mid].getAttribute('data-n'), 10) <= line) { found = subtopics[mid]; lo = mid + 1; }
      else hi = mid - 1;
    }
    return found ? found.getAttribute('data-t') : '';
  }
  var links = null, lit = [];
  var placesShown = 1000;
  function select(a) {
    if (!links) links = report.querySelectorAll('a[data-k]');
    lit.forEach(function (x) { x.classList.remove('hl'); });
    setCurrent(null);
    var id = identity(a), k = a.getAttribute('data-k');
    lit = [];
    for (var i = 0; i < links.length; i++) {
      var x = links[i];
      if (identity(x) === id) { x.classList.add('hl'); lit.push(x); }
    }
    setCurrent(a);
    var panel = byId('object');
    panel.textContent = '';
    byId('object-hint').hidden = true;
    panel.appendChild(make('h3', null, kindNames[k] || k));
    panel.appendChild(make('div', 'name', id.slice(id.indexOf('\n') + 1)));
    panel.appendChild(make('p', 'muted', count(lit.length) + (lit.length === 1 ? ' occurrence' : ' occurrences') +
        (lit.length > placesShown ? ' (the first ' + count(placesShown) + ' listed)' : '')));
    var list = make('ul', 'list');
    list.id = 'object-places';
    lit.slice(0, placesShown).forEach(function (x) {
      var line = lineOf(x), listing = x.closest('.ls');
      var where = listing ? (listing.getAttribute('data-t') || '').trim() : sectionAt(line);
      var item = make('li'), link = make('a');
      link.appendChild(make('span', 'ln', 'line ' + count(line)));
      link.appendChild(doc.createTextNode(where));
      link.href = '#';
      link.addEventListener('click', function (e) {
        e.preventDefault();
        setCurrent(x);
        reveal(x);
      });
      item.appendChild(link);
      list.appendChild(item);
    });
    panel.appendChild(list);
    showTab('object');
  }
  report.addEventListener('click', function (e) {
    var a = e.target.closest && e.target.closest('a[data-k]');
    if (!a || !report.contains(a)) return;
    e.preventDefault();
    select(a);
  });

  doc.documentElement.setAttribute('data-ready', String(Math.round(performance.now())));
})();
)JS";

} // namespace

void AppendHtmlPageStart(std::string &out, const std::string &title) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kPolicy;
  out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"qv-report\">\n<title>";
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += " &middot; timing report</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  out += kFrameStart;
  out += "<span class=\"file\">";
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += "</span>";
  out += kFrameMiddle;
}

void AppendHtmlPageEnd(std::string &out, bool complete) {
  out += "</div>";
  if (!complete)
    out += "<div class=\"notice\" role=\"alert\">The report ends here: the rest of the file could "
           "not be read.</div>";
  out += "</main>\n</div>\n<script>";
  out += kScript;
  out += "</script>\n</body>\n</html>\n";
}
