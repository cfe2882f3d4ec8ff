// The script at the end of the page, which runs once the whole report is in: it builds the
// outline, index, messages and header figures from the markers in the text, turns the names of
// the chunks near the view into links, and lists every occurrence of a clicked name. What it
// computes without the document is in logic.js (qvPage), embedded just before it.
(function () {
  'use strict';
  var logic = qvPage, count = logic.count;
  var doc = document, report = doc.getElementById('report'), pane = doc.getElementById('pane');
  doc.documentElement.classList.remove('qv-loading');
  function byId(id) { return doc.getElementById(id); }
  function make(tag, cls, text) {
    var e = doc.createElement(tag);
    if (cls) e.className = cls;
    if (text != null) e.textContent = text;
    return e;
  }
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
  // Marks the link as its list's current entry.
  function markCurrent(list, link) {
    var old = list.querySelector('a.cur');
    if (old) old.classList.remove('cur');
    link.classList.add('cur');
  }
  function jump(link, target) {
    link.addEventListener('click', function (e) {
      e.preventDefault();
      reveal(target);
      var list = link.closest('ul.list, ul.tree');
      if (list && list.id !== 'object-places') markCurrent(list, link);
    });
  }
  // One listener for all the links of a long list, each numbered in the attribute:
  // act(number, link).
  function onNumberedClick(list, attribute, act) {
    list.addEventListener('click', function (e) {
      var link = e.target.closest('a[' + attribute + ']');
      if (!link) return;
      e.preventDefault();
      act(+link.getAttribute(attribute), link);
    });
  }

  // Outline: levels 0, 1 and 2 nested; a level without a parent hangs from the nearest above.
  var outline = byId('outline');
  byId('tab-outline').removeChild(byId('tab-outline').firstChild);
  var last = [null, null, null];
  subtopics.forEach(function (s) {
    var level = logic.outlineLevel(s.getAttribute('data-v'));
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
  onNumberedClick(indexList, 'data-i', function (i, link) {
    reveal(entries[i]);
    markCurrent(indexList, link);
  });
  byId('n-index').textContent = count(entries.length);
  var filter = byId('filter'), filterTimer = 0;
  function applyFilter() {
    var q = logic.filterQuery(filter.value);
    for (var i = 0; i < indexItems.length; i++)
      indexItems[i].hidden = logic.filterHides(indexTexts[i], q);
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

  // Links: a chunk's links are read from its table once, when first needed.
  function linksOf(chunk) {
    if (!chunk.qvLinks) {
      chunk.qvLinks = logic.decodeLinks(chunk.getAttribute('data-a'), chunk.getAttribute('data-o'),
                                        kinds, chunk);
    }
    return chunk.qvLinks;
  }
  // The object a link names; text is its chunk's text.
  function keyOf(link, text) {
    if (link.key === null)
      link.key = logic.objectKey(link.kind, link.object, text.slice(link.start, link.end));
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
      if (link.start >= nodeStart + length) {
        nodeStart += length;
        node = node.nextSibling;
        continue;
      }
      if (link.start < nodeStart) { i++; continue; }
      if (link.start > nodeStart) {
        node = node.splitText(link.start - nodeStart);
        nodeStart = link.start;
      }
      var rest = link.end < nodeStart + node.data.length ? node.splitText(link.end - nodeStart)
                                                         : null;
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
      seen.forEach(function (s) {
        if (s.isIntersecting) {
          materialise(s.target);
          observer.unobserve(s.target);
        }
      });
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
    var name = logic.nameOfKey(key);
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
  // texts: the chunks' texts read so far, by chunk.
  function lineOf(link, texts) {
    var text = texts.get(link.chunk);
    if (text === undefined) texts.set(link.chunk, text = link.chunk.textContent);
    return logic.lineAt(text, link.start, parseInt(link.chunk.getAttribute('data-l'), 10));
  }
  function subtopicLine(i) {
    return parseInt(subtopics[i].getAttribute('data-n'), 10);
  }
  function sectionAt(line) {
    var i = logic.lastAtOrBefore(subtopics.length, subtopicLine, line);
    return i < 0 ? '' : subtopics[i].getAttribute('data-t');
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
    panel.appendChild(make('div', 'name', logic.nameOfKey(key)));
    panel.appendChild(make('p', 'muted', logic.occurrencesText(lit.length, placesShown)));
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
    onNumberedClick(list, 'data-p', function (i) { showLink(lit[i]); });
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
