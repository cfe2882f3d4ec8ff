/*
 * Wraps a report's text in one self-contained HTML page. A writer calls AppendHtmlPageStart, then
 * appends the report's text as elements with the classes and data- attributes the page script
 * reads (chunks c, sections st, index entries ix, messages ms, listings ls, cards adv), then calls
 * AppendHtmlPageEnd. The first call leaves <main> and the #report div open, and the last call
 * closes them. The head holds the content policy, the style sheet and an early script that queues
 * chunks as the browser starts to lay them out. The final script comes after all the text: it
 * builds the outline, index, message list and header figures, and turns each chunk's link table
 * into clickable links when the chunk nears the view.
 */
#include "HtmlPage.h"

#include "HtmlSink.h"
#include "Sinks.h"

namespace {

// Inline only: the page must open from a file without fetching anything, and the policy below
// forbids every request, so a stray reference fails visibly instead of leaking.
const char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'; script-src "
                       "'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'";

// The style sheet. While the root has qv-loading, #report is hidden, so the text is laid out once
// rather than as it streams in. Listings, chunks and .g blocks use content-visibility:auto, so the
// browser skips laying out those off screen and reserves their height as --n lines of --lh each
// (40 lines reserve 720px). In the failing-only view (.fo on #report), .g blocks reserve --f lines
// instead and listings without .f are not displayed. .hl marks every occurrence of the selected
// object and .cur the one being shown.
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
.list.fo .pass{display:none}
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
.qv-loading #report{display:none}
.qv-loading #pane::before{content:"Loading the report\2026";display:block;padding:14px 24px;color:var(--muted)}
#pane{flex:1;overflow:auto;background:#fff;min-width:0;position:relative}
#report{font:13px/18px var(--mono);white-space:pre;tab-size:8;padding:14px 24px 45vh;width:max-content;min-width:100%}
.g{content-visibility:auto;contain-intrinsic-size:100ch calc(var(--n) * var(--lh))}
#report.fo .g{contain-intrinsic-size:100ch calc(var(--f) * var(--lh))}
.c{content-visibility:auto;contain-intrinsic-size:auto 100ch auto calc(var(--n) * var(--lh))}
.ls{content-visibility:auto;contain-intrinsic-size:auto 100ch auto calc(var(--n) * var(--lh));display:grid;grid-template-columns:max-content auto;grid-template-rows:auto 1fr;justify-content:start;margin-left:-14px;padding-left:11px;border-left:3px solid transparent}
.ls.f{border-left-color:#e57373}
.ls.w{contain-intrinsic-size:auto 100ch auto max(calc(var(--n) * var(--lh)), 300px)}
#report.fo .ls:not(.f){display:none}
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

// Opens the top bar. AppendHtmlPageStart writes the escaped file name in its own span between this
// and kFrameMiddle.
const char kFrameStart[] =
    R"HTML(<header class="top"><span class="brand">Timing report</span>)HTML";

// The rest of the frame: the header figures, the failing-only switch, and four tabs. The final
// script fills their empty containers by id (outline, index-list, message-list, object and the n-
// counts), so these ids must match the ones it looks up. It ends inside <main id="pane"><div
// id="report">, left open for the report text; AppendHtmlPageEnd's first "</div>" and its
// "</main>" close them.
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

// Runs before the report text arrives. The browser says when it starts to lay out a chunk
// (it comes near the view), and the page's script turns that chunk's links into elements then.
const char kEarlyScript[] = R"JS(
(function () {
  // The text is laid out once, when all of it is in, rather than again and again as it
  // arrives: that is what makes a large report slow to open.
  document.documentElement.classList.add('qv-loading');
  // A page cut short (its writer killed) has no script at the end: show its text all the same.
  document.addEventListener('DOMContentLoaded', function () {
    document.documentElement.classList.remove('qv-loading');
  });
  var hook = window.qvNear = {queue: [], handle: null,
                              supported: 'ContentVisibilityAutoStateChangeEvent' in window};
  document.addEventListener('contentvisibilityautostatechange', function (e) {
    if (e.skipped) return;
    if (hook.handle) hook.handle(e.target); else hook.queue.push(e.target);
  }, true);
})();
)JS";

// Runs once, after all the text. It lifts qv-loading, nests .st sections by data-v (clamped to
// 0-2) into the outline, lists .ix entries under a filter and .ms messages (data-y 1 is a warning,
// 7 is info), and adds the header figures. A chunk's data-a "3,5,4,2,6,1" gives a link at 3-8 of
// kind kinds[2], then one at 10-16 of kind kinds[0] named by the first data-o entry. Links become
// elements only as chunks near the view. Clicking one keys it by kind and name, highlights every
// occurrence and lists the first 1000 in the Object tab.
const char kScript[] = R"JS(
(function () {
  'use strict';
  var doc = document, report = doc.getElementById('report'), pane = doc.getElementById('pane');
  doc.documentElement.classList.remove('qv-loading');
  function byId(id) { return doc.getElementById(id); }
  function make(tag, cls, text) {
    var e = doc.createElement(tag);
    if (cls) e.className = cls;
    if (text != null) e.textContent = text;
    return e;
  }
  function count(n) { return n.toLocaleString('en-US'); }
  var kinds = JSON.parse(byId('qv-kinds').textContent);
  var chunks = Array.prototype.slice.call(report.getElementsByClassName('c'));
  var subtopics = Array.prototype.slice.call(report.getElementsByClassName('st'));
  var entries = Array.prototype.slice.call(report.getElementsByClassName('ix'));
  var messages = Array.prototype.slice.call(report.getElementsByClassName('ms'));
  var listings = report.getElementsByClassName('ls');
  var failing = report.querySelectorAll('.ls.f').length;
  var cards = report.getElementsByClassName('adv').length;
  var failingOnly = byId('failing-only'), indexList = byId('index-list');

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

  // The failing-only view: one class on the pane and one on the index, so that the style
  // sheet hides the listings without touching each.
  function setFailingOnly(on) {
    failingOnly.checked = on;
    report.classList.toggle('fo', on);
    indexList.classList.toggle('fo', on);
  }
  failingOnly.addEventListener('change', function () { setFailingOnly(failingOnly.checked); });

  // Scrolling to a place: a listing glows, a marker lights its line.
  function reveal(target) {
    var listing = target.closest('.ls');
    if (failingOnly.checked && listing && !listing.classList.contains('f')) setFailingOnly(false);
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

  // Index with its filter. One listener serves every entry.
  var indexItems = [], indexTexts = [];
  var fragment = doc.createDocumentFragment();
  entries.forEach(function (e, i) {
    var text = e.getAttribute('data-t') || '';
    var cls = e.getAttribute('data-f') === '1' ? 'f' : (e.classList.contains('ls') ? 'pass' : '');
    var item = make('li', cls);
    var link = make('a', null, text || '(no text)');
    link.href = '#' + e.id;
    link.title = text;
    link.setAttribute('data-i', i);
    item.appendChild(link);
    fragment.appendChild(item);
    indexItems.push(item);
    indexTexts.push(text.toLowerCase());
  });
  indexList.appendChild(fragment);
  indexList.addEventListener('click', function (e) {
    var link = e.target.closest('a[data-i]');
    if (!link) return;
    e.preventDefault();
    reveal(entries[+link.getAttribute('data-i')]);
    var old = indexList.querySelector('a.cur');
    if (old) old.classList.remove('cur');
    link.classList.add('cur');
  });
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
  var messageKinds = {'1': ['w', 'Warning', 0], '7': ['i', 'Info', 0]};
  var messageList = byId('message-list');
  messages.forEach(function (m) {
    var kind = messageKinds[m.getAttribute('data-y')] || ['i', 'Message', 0];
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
  counts.appendChild(make('span', 'badge w', count(messageKinds['1'][2]) + ' warnings'));
  counts.appendChild(make('span', 'badge i', count(messageKinds['7'][2]) + ' information'));
  if (!messages.length) messageList.appendChild(make('li', 'muted', 'No warnings or information.'));
  byId('n-messages').textContent = count(messages.length);

  // Header figures.
  var stats = byId('stats');
  function stat(text, bad) { stats.appendChild(make('span', 'stat' + (bad ? ' bad' : ''), text)); }
  stat(count(listings.length) + ' listings');
  stat(count(failing) + ' failing', failing > 0);
  stat(count(cards) + ' advice');
  stat(count(messageKinds['1'][2]) + ' warnings', messageKinds['1'][2] > 0);

  // Links. A chunk's data-a lists its links as gap, length and code triples (UTF-16 offsets
  // into the chunk's text, each gap from the end of the previous link); the code is the kind's
  // index times two, plus one when the link's object comes next from data-o.
  function linksOf(chunk) {
    if (chunk.qvLinks) return chunk.qvLinks;
    var links = chunk.qvLinks = [], table = chunk.getAttribute('data-a');
    if (!table) return links;
    var n = table.split(','), objects = JSON.parse(chunk.getAttribute('data-o') || '[]');
    for (var i = 0, at = 0, o = 0; i + 2 < n.length; i += 3) {
      var start = at + Number(n[i]), end = start + Number(n[i + 1]), code = Number(n[i + 2]);
      links.push({chunk: chunk, start: start, end: end, kind: kinds[code >> 1],
                  object: code & 1 ? objects[o++] : null, key: null, el: null});
      at = end;
    }
    return links;
  }
  // The object a link names: its kind and name (a delay table's net is a net).
  function keyOf(link, text) {
    if (link.key === null) {
      var name = text.slice(link.start, link.end), k = link.kind;
      if (k === 'netpath') link.key = 'net\n' + name;
      else if (link.object !== null && (k === 'net' || k === 'bel' || k === 'comp' || k === 'design'))
        link.key = k + '\n' + link.object;
      else link.key = k + '\n' + name;
    }
    return link.key;
  }
  var selectedKey = null, current = null, lit = [];
  function setCurrent(link) {
    if (current && current.el) current.el.classList.remove('cur');
    current = link;
    if (link && link.el) link.el.classList.add('cur');
  }
  // Turns a chunk's links into elements, leaving its text as it is.
  function materialise(chunk) {
    if (chunk.qvShown) return;
    chunk.qvShown = true;
    var links = linksOf(chunk);
    if (!links.length) return;
    chunk.normalize();
    var text = selectedKey === null ? null : chunk.textContent;
    var node = chunk.firstChild, nodeStart = 0;
    for (var i = 0; i < links.length && node;) {
      if (node.nodeType !== 3) { node = node.nextSibling; continue; }
      var link = links[i], length = node.data.length;
      if (link.start >= nodeStart + length) { nodeStart += length; node = node.nextSibling; continue; }
      if (link.start < nodeStart) { i++; continue; }
      if (link.start > nodeStart) {
        node = node.splitText(link.start - nodeStart);
        nodeStart = link.start;
      }
      var rest = link.end < nodeStart + node.data.length ? node.splitText(link.end - nodeStart) : null;
      var a = doc.createElement('a');
      a.setAttribute('data-k', link.kind);
      if (text !== null && keyOf(link, text) === selectedKey) a.className = 'hl';
      if (link === current) a.classList.add('cur');
      chunk.insertBefore(a, node);
      a.appendChild(node);
      link.el = a;
      a.qvLink = link;
      nodeStart = link.end;
      node = rest || a.nextSibling;
      i++;
    }
  }
  // Chunks become links when the browser starts to lay them out, as they come near the view;
  // the early script in the head has queued those that did so before this script ran.
  function near(target) {
    if (target.classList.contains('c')) materialise(target);
  }
  var hook = window.qvNear;
  if (hook && hook.supported) {
    hook.handle = near;
    hook.queue.splice(0).forEach(near);
  } else {
    var observer = new IntersectionObserver(function (seen) {
      seen.forEach(function (s) { if (s.isIntersecting) { materialise(s.target); observer.unobserve(s.target); } });
    }, {root: pane, rootMargin: '100% 0px'});
    chunks.forEach(function (chunk) { observer.observe(chunk); });
  }

  // Every occurrence of an object, from the link tables (most chunks have no elements for
  // their links). Only chunks whose text holds the name, or that name objects apart from their
  // text, are looked at.
  var occurrences = new Map();
  function occurrencesOf(key) {
    var found = occurrences.get(key);
    if (found) return found;
    found = [];
    var name = key.slice(key.indexOf('\n') + 1);
    for (var c = 0; c < chunks.length; c++) {
      var chunk = chunks[c];
      if (!chunk.hasAttribute('data-a')) continue;
      var text = chunk.textContent;
      if (text.indexOf(name) < 0 && !chunk.hasAttribute('data-o')) continue;
      var links = linksOf(chunk);
      for (var i = 0; i < links.length; i++)
        if (keyOf(links[i], text) === key) found.push(links[i]);
    }
    occurrences.set(key, found);
    return found;
  }
  function lineOf(link, texts) {
    var text = texts.get(link.chunk);
    if (text === undefined) texts.set(link.chunk, text = link.chunk.textContent);
    var n = 0;
    for (var at = text.indexOf('\n'); at !== -1 && at < link.start; at = text.indexOf('\n', at + 1)) n++;
    return parseInt(link.chunk.getAttribute('data-l'), 10) + n;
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
  function showLink(link) {
    materialise(link.chunk);
    setCurrent(link);
    reveal(link.el);
  }
  var kindNames = {net: 'Net', netpath: 'Net', bel: 'BEL', comp: 'Comp', design: 'Design',
                   path: 'Path', delayNameHelp: 'Delay type'};
  var placesShown = 1000;
  function select(link) {
    lit.forEach(function (x) { if (x.el) x.el.classList.remove('hl'); });
    var key = keyOf(link, link.chunk.textContent);
    lit = occurrencesOf(key);
    selectedKey = key;
    lit.forEach(function (x) { if (x.el) x.el.classList.add('hl'); });
    setCurrent(link);
    var panel = byId('object');
    panel.textContent = '';
    byId('object-hint').hidden = true;
    panel.appendChild(make('h3', null, kindNames[link.kind] || link.kind));
    panel.appendChild(make('div', 'name', key.slice(key.indexOf('\n') + 1)));
    panel.appendChild(make('p', 'muted', count(lit.length) + (lit.length === 1 ? ' occurrence' : ' occurrences') +
        (lit.length > placesShown ? ' (the first ' + count(placesShown) + ' listed)' : '')));
    var list = make('ul', 'list'), texts = new Map();
    list.id = 'object-places';
    lit.slice(0, placesShown).forEach(function (x, i) {
      var line = lineOf(x, texts), listing = x.chunk.closest('.ls');
      var where = listing ? (listing.getAttribute('data-t') || '').trim() : sectionAt(line);
      var item = make('li'), place = make('a');
      place.appendChild(make('span', 'ln', 'line ' + count(line)));
      place.appendChild(doc.createTextNode(where));
      place.href = '#';
      place.setAttribute('data-p', i);
      item.appendChild(place);
      list.appendChild(item);
    });
    list.addEventListener('click', function (e) {
      var place = e.target.closest('a[data-p]');
      if (!place) return;
      e.preventDefault();
      showLink(lit[+place.getAttribute('data-p')]);
    });
    panel.appendChild(list);
    showTab('object');
  }
  report.addEventListener('click', function (e) {
    var a = e.target.closest && e.target.closest('a[data-k]');
    if (!a || !a.qvLink) return;
    e.preventDefault();
    select(a.qvLink);
  });

  doc.documentElement.setAttribute('data-ready', String(Math.round(performance.now())));
})();
)JS";

} // namespace

// Writes everything up to the open #report element. The caller must then append the report and
// finish with AppendHtmlPageEnd, or the page has neither its closing tags nor its final script.
void AppendHtmlPageStart(std::string &out, const std::string &title) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  // The policy goes unescaped into a double-quoted content attribute; this holds only because
  // kPolicy uses single quotes and contains no double quote.
  out += kPolicy;
  out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"qv-report\">\n<title>";
  // The same title goes through AppendHtmlEscaped in both places it appears: the <title> here and
  // the file span in the top bar.
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += " &middot; timing report</title>\n<style>";
  // Inline, like every script on the page, because kPolicy allows style and script only inline and
  // allows no request.
  out += kStyle;
  out += "</style>\n<script>";
  // The early script sits in the head so that its contentvisibilityautostatechange listener is in
  // place before any chunk arrives. Chunks the browser starts to lay out in the meantime wait in
  // window.qvNear.queue until the final script takes them.
  out += kEarlyScript;
  out += "</script>\n</head>\n<body>\n";
  out += kFrameStart;
  out += "<span class=\"file\">";
  AppendHtmlEscaped(out, title.data(), title.size(), false);
  out += "</span>";
  // The page is left inside <main> and the open #report div, so every byte the caller appends next
  // becomes report text.
  out += kFrameMiddle;
}

// Closes what AppendHtmlPageStart left open and ends the page. linkKinds must be in the order the
// chunks' data-a codes use: the script takes a link's kind as kinds[code >> 1], so code 5 names
// linkKinds[2] and takes its object from data-o.
void AppendHtmlPageEnd(std::string &out, bool complete, const std::vector<std::string> &linkKinds) {
  // Closes #report first, so the notice below sits outside it but still inside the pane.
  out += "</div>";
  // When complete is false (the report could not be read to its end), a notice follows the text;
  // the script below still runs on whatever text came before.
  if (!complete)
    out += "<div class=\"notice\" role=\"alert\">The report ends here: the rest of the file could "
           "not be read.</div>";
  // A JSON data block. The browser does not run it; the final script reads it with JSON.parse,
  // finding it by its id qv-kinds.
  out += "</main>\n</div>\n<script type=\"application/json\" id=\"qv-kinds\">";
  // JSON inside a script element: no '<' may start a closing tag.
  std::string kinds = "[";
  // Builds the array apart from out so that every '<' in it can be escaped in the loop below; an
  // empty linkKinds gives "[]".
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
  // The main script comes last, after every element it looks up by class or id. It also removes
  // qv-loading, which otherwise only the early script's DOMContentLoaded handler removes.
  out += "</script>\n<script>";
  out += kScript;
  out += "</script>\n</body>\n</html>\n";
}
