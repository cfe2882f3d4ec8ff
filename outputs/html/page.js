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

  // The dashboard: the summary strip, the paths table, the slack histogram, the constraints and
  // the clock crossings, all from the records the sink wrote into the page as JSON (nothing is
  // read back from the report text). The paths table and the report pane share the screen, so a
  // row's listing is shown below the table; the dashboard covers the pane, which keeps its place.
  function readData(className, fields) {
    var rows = [], elements = report.getElementsByClassName(className);
    for (var i = 0; i < elements.length; i++) {
      try {
        logic.readRows(JSON.parse(elements[i].textContent), fields, rows);
      } catch (error) {
        // A batch that does not parse is left out; the rest of the page still works.
      }
    }
    return rows;
  }
  var summary = {};
  try {
    summary = JSON.parse(byId('qv-summary').textContent) || {};
  } catch (error) {
    // As without totals.
  }
  var paths = logic.table(readData('qv-paths', logic.pathFields));
  var constraints = logic.table(readData('qv-constraints', logic.constraintFields));
  var noPaths = 'No paths are listed in this report';

  var summaryList = byId('summary');
  logic.summaryFigures(summary.totals).forEach(function (figure) {
    var item = make('div', 'fig' + (figure.bad ? ' bad' : ''));
    item.appendChild(make('dt', null, figure.label));
    var value = make('dd', null, figure.text);
    if (figure.bad) value.insertBefore(make('span', 'mark', '\u2717 '), value.firstChild);
    item.appendChild(value);
    summaryList.appendChild(item);
  });
  byId('n-paths').textContent = count(paths.rows.length);

  // Views: the report with its navigation, the paths table over the report, the dashboard.
  var viewButtons = doc.querySelectorAll('.views button'), view = 'report', dashBuilt = false;
  function showView(name) {
    view = name;
    doc.body.setAttribute('data-view', name);
    for (var i = 0; i < viewButtons.length; i++) {
      var on = viewButtons[i].getAttribute('data-view') === name;
      viewButtons[i].classList.toggle('on', on);
      viewButtons[i].setAttribute('aria-selected', on ? 'true' : 'false');
    }
    if (name === 'paths') renderRows();
    if (name === 'dash' && !dashBuilt) {
      dashBuilt = true;
      drawHistogram();
      drawMatrix();
      drawConstraints();
    }
  }
  for (var v = 0; v < viewButtons.length; v++)
    viewButtons[v].addEventListener('click', function () {
      showView(this.getAttribute('data-view'));
    });

  // A sortable header: a button in each <th>, its order in aria-sort; a second click reverses.
  function sortableHeader(row, columns, state, sorted) {
    var cells = columns.map(function (column) {
      var th = make('th'), button = make('button', null, column.label);
      th.scope = 'col';
      th.className = 'k-' + column.key;
      th.setAttribute('aria-sort', 'none');
      if (column.title) th.title = column.title;
      button.type = 'button';
      button.addEventListener('click', function () {
        state.descending = state.column === column ? !state.descending : false;
        state.column = column;
        sorted();
      });
      th.appendChild(button);
      row.appendChild(th);
      return th;
    });
    return function mark() {
      columns.forEach(function (column, i) {
        cells[i].setAttribute('aria-sort', state.column !== column ? 'none'
                              : state.descending ? 'descending' : 'ascending');
      });
    };
  }
  function failMark() {
    var mark = make('span', 'mark', '\u2717');
    mark.setAttribute('role', 'img');
    mark.setAttribute('aria-label', 'failing');
    return mark;
  }
  // A table cell of a row's field: times to the picosecond, names whole in the tooltip.
  function fieldCell(row, column) {
    var value = row[column.key], td = make('td', 'k-' + column.key);
    if (column.type === 'text') {
      td.textContent = value === null ? '' : value;
      td.title = td.textContent;
    } else if (column.type === 'flag') {
      td.textContent = value ? 'yes' : 'no';
    } else if (column.key === 'ordinal' || column.key === 'levels' ||
               column.key === 'paths_listed' || column.key === 'errors') {
      td.textContent = value === null ? '' : count(value);
    } else if (column.key === 'items_analyzed') {
      td.textContent = value === null ? '' : count(value) + (row.item_noun ? ' ' + row.item_noun +
                                                              (value === 1 ? '' : 's') : '');
    } else {
      td.textContent = logic.formatNs(value);
      if (value < 0) td.classList.add('neg');
    }
    return td;
  }

  // The paths table. Only the rows near the view are elements: the body holds a spacer above
  // them, the rows, and a spacer below, each row rowHeight tall.
  var pathScroll = byId('path-scroll'), pathBody = byId('path-rows');
  var pathFilter = byId('path-filter'), clockSelect = byId('path-clock');
  var constraintSelect = byId('path-constraint'), failingBox = byId('path-failing');
  var filters = {text: '', clock: null, constraint: null, failingOnly: false, bin: null,
                 pair: null};
  var slackColumn = logic.pathColumns.filter(function (c) { return c.key === 'value'; })[0];
  var pathSort = {column: slackColumn, descending: false};
  var shownRows = new Uint32Array(0), cursor = -1, rowHeight = 26, picked = null;
  var cols = byId('path-cols');
  logic.pathColumns.forEach(function (column) {
    cols.appendChild(make('col', 'k-' + column.key));
  });
  var markPathSort = sortableHeader(byId('path-head'), logic.pathColumns, pathSort, function () {
    updatePaths(true);
  });

  function options(select, names, label) {
    names.forEach(function (name, i) {
      var option = make('option', null, name);
      option.value = String(i);
      select.appendChild(option);
    });
    select.addEventListener('change', function () {
      filters[label] = select.value === '' ? null : names[+select.value];
      updatePaths(false);
    });
  }
  var clockNames = new Set(), constraintNames = new Set();
  paths.rows.forEach(function (row) {
    if (row.source_clock !== null) clockNames.add(row.source_clock);
    if (row.destination_clock !== null) clockNames.add(row.destination_clock);
    if (row.constraint !== null) constraintNames.add(row.constraint);
  });
  clockNames = Array.from(clockNames).sort();
  constraintNames = Array.from(constraintNames);
  options(clockSelect, clockNames, 'clock');
  options(constraintSelect, constraintNames, 'constraint');

  // Applies the filters and the order; keep: stay on the current row where it is still shown.
  function updatePaths(keep) {
    var current = cursor >= 0 ? shownRows[cursor] : -1;
    shownRows = logic.sortRows(paths, logic.filterRows(paths, filters), pathSort.column,
                               pathSort.descending);
    cursor = keep && current >= 0 ? shownRows.indexOf(current) : -1;
    markPathSort();
    byId('path-count').textContent = count(shownRows.length) + ' of ' +
        count(paths.rows.length) + ' paths';
    showChips();
    if (!keep) pathScroll.scrollTop = 0;
    renderRows();
    if (cursor >= 0) scrollToRow(cursor);
  }
  // The filters set from the dashboard, each with a button that lifts it.
  function showChips() {
    var chips = byId('path-chips');
    chips.textContent = '';
    function chip(text, clear) {
      var button = make('button', 'chip', text);
      button.type = 'button';
      button.title = 'Show all paths again';
      button.setAttribute('aria-label', text + ': remove this filter');
      button.addEventListener('click', function () {
        clear();
        updatePaths(false);
        pathScroll.focus();
      });
      chips.appendChild(button);
    }
    if (filters.bin) {
      chip('Slack ' + filters.bin.label + ' \u00d7', function () { filters.bin = null; });
    }
    if (filters.pair) {
      chip(clockLabel(filters.pair.source) + ' \u2192 ' + clockLabel(filters.pair.destination) +
           ' \u00d7', function () { filters.pair = null; });
    }
  }
  function clockLabel(name) { return name === null ? '(no clock)' : name; }

  function renderRows() {
    if (view !== 'paths') return;
    var head = pathScroll.querySelector('thead').offsetHeight;
    var top = Math.max(0, pathScroll.scrollTop - head), height = pathScroll.clientHeight;
    var first = Math.max(0, Math.floor(top / rowHeight) - 8);
    var last = Math.min(shownRows.length, Math.ceil((top + height) / rowHeight) + 8);
    var fragment = doc.createDocumentFragment();
    function spacer(rows) {
      var tr = make('tr', 'pad');
      tr.style.height = rows * rowHeight + 'px';
      tr.setAttribute('aria-hidden', 'true');
      fragment.appendChild(tr);
    }
    if (!shownRows.length) {
      var empty = make('td', null, paths.rows.length ? 'No path matches the filters.' : noPaths);
      empty.colSpan = logic.pathColumns.length;
      fragment.appendChild(make('tr', 'empty')).appendChild(empty);
    }
    if (first > 0) spacer(first);
    for (var p = first; p < last; p++) {
      var row = paths.rows[shownRows[p]];
      var line = make('tr', (row.failing ? 'f' : '') + (p === cursor ? ' cur' : ''));
      line.setAttribute('data-p', p);
      if (p === cursor) line.setAttribute('aria-current', 'true');
      logic.pathColumns.forEach(function (column) {
        var td = fieldCell(row, column);
        if (column === slackColumn && row.measure !== 'slack' && row.value !== null) {
          td.classList.add('other');
          td.title = row.measure;
        }
        if (column.key === 'ordinal' && row.failing) td.insertBefore(failMark(), td.firstChild);
        line.appendChild(td);
      });
      fragment.appendChild(line);
    }
    if (last < shownRows.length) spacer(shownRows.length - last);
    pathBody.textContent = '';
    pathBody.appendChild(fragment);
    // The rows' height as laid out (it follows the font), for the spacers from now on.
    var drawn = pathBody.querySelector('tr[data-p]');
    if (drawn && drawn.offsetHeight > 0 && Math.abs(drawn.offsetHeight - rowHeight) > 0.5) {
      rowHeight = drawn.offsetHeight;
      renderRows();
    }
  }
  var renderQueued = false;
  pathScroll.addEventListener('scroll', function () {
    if (renderQueued) return;
    renderQueued = true;
    requestAnimationFrame(function () {
      renderQueued = false;
      renderRows();
    });
  });
  window.addEventListener('resize', function () { renderRows(); });

  function scrollToRow(p) {
    var head = pathScroll.querySelector('thead').offsetHeight;
    var top = head + p * rowHeight, visible = pathScroll.clientHeight;
    if (top - head < pathScroll.scrollTop) pathScroll.scrollTop = top - head;
    else if (top + rowHeight > pathScroll.scrollTop + visible)
      pathScroll.scrollTop = top + rowHeight - visible;
  }
  function moveTo(p) {
    if (!shownRows.length) return;
    cursor = Math.max(0, Math.min(shownRows.length - 1, p));
    scrollToRow(cursor);
    renderRows();
  }
  // Shows the row's listing in the report pane, lit until another is opened.
  function openRow(p) {
    var row = paths.rows[shownRows[p]], target = row.listing === null ? null
                                                                      : byId('i' + row.listing);
    if (!target) return;
    if (picked) picked.classList.remove('picked');
    picked = target;
    target.classList.add('picked');
    reveal(target);
    pane.scrollLeft = 0;
    // The text above is laid out as the view arrives, and may then take more or less room than
    // it was given: once it has, bring the listing's first line to the top again.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (picked !== target) return;
        target.scrollIntoView({block: 'start'});
        pane.scrollLeft = 0;
      });
    });
  }
  pathBody.addEventListener('click', function (e) {
    var line = e.target.closest('tr[data-p]');
    if (!line) return;
    moveTo(+line.getAttribute('data-p'));
    openRow(cursor);
    pathScroll.focus({preventScroll: true});
  });
  pathScroll.addEventListener('keydown', function (e) {
    var screen = Math.max(1, Math.floor(pathScroll.clientHeight / rowHeight) - 2);
    var moves = {ArrowDown: 1, ArrowUp: -1, PageDown: screen, PageUp: -screen};
    if (e.key === 'Enter' && cursor >= 0) {
      openRow(cursor);
    } else if (moves[e.key]) {
      moveTo(cursor < 0 ? 0 : cursor + moves[e.key]);
    } else if (e.key === 'Home' || e.key === 'End') {
      moveTo(e.key === 'Home' ? 0 : shownRows.length - 1);
    } else {
      return;
    }
    e.preventDefault();
  });

  var pathTimer = 0;
  pathFilter.addEventListener('input', function () {
    clearTimeout(pathTimer);
    pathTimer = setTimeout(function () {
      filters.text = logic.filterQuery(pathFilter.value);
      updatePaths(false);
    }, paths.rows.length > 20000 ? 150 : 0);
  });
  failingBox.addEventListener('change', function () {
    filters.failingOnly = failingBox.checked;
    updatePaths(false);
  });
  // From the dashboard: the table shows exactly the paths of a bin or a clock pair.
  function showOnly(bin, pair) {
    filters = {text: '', clock: null, constraint: null, failingOnly: false, bin: bin, pair: pair};
    pathFilter.value = '';
    clockSelect.value = '';
    constraintSelect.value = '';
    failingBox.checked = false;
    showView('paths');
    updatePaths(false);
    pathScroll.focus({preventScroll: true});
  }
  // Outside the report view, '/' leads to the paths filter rather than the index's.
  doc.addEventListener('keydown', function (e) {
    if (e.key !== '/' || view === 'report') return;
    e.stopImmediatePropagation();
    if (doc.activeElement === pathFilter) return;
    e.preventDefault();
    showView('paths');
    pathFilter.focus();
  }, true);
  updatePaths(false);

  // SVG's namespace, from the parser: the page holds no address of any kind, not even this name.
  var svgNs = (function () {
    var holder = make('div');
    holder.innerHTML = '<svg></svg>';
    return holder.firstChild.namespaceURI;
  })();
  function svg(tag, attributes, parent) {
    var e = doc.createElementNS(svgNs, tag);
    for (var name in attributes) e.setAttribute(name, attributes[name]);
    if (parent) parent.appendChild(e);
    return e;
  }
  // The slack histogram, drawn here as SVG: a bar a bin, failing bins red, each with its count and
  // range as a tooltip; a click (or Enter) shows the bin's paths in the table.
  function drawHistogram() {
    var box = byId('histogram'), h = logic.slackHistogram(paths.rows, 24);
    if (!paths.rows.length) return box.appendChild(make('p', 'empty', noPaths));
    if (!h.charted) {
      return box.appendChild(make('p', 'empty', 'None of the listed paths shows a slack to ' +
                                  'chart.'));
    }
    var width = 640, height = 300, left = 48, right = 14, top = 14, bottom = 46;
    var bins = h.counts.length, barWidth = (width - left - right) / bins;
    var most = Math.max.apply(null, h.counts), decimals = logic.stepDecimals(h.step);
    var chart = svg('svg', {viewBox: '0 0 ' + width + ' ' + height, class: 'histogram',
                            role: 'group', 'aria-label': 'Slack histogram'}, box);
    function x(bin) { return left + bin * barWidth; }
    function y(n) { return top + (height - top - bottom) * (1 - n / most); }
    function edge(bin) { return ((h.first + bin) * h.step).toFixed(decimals); }
    svg('line', {x1: left, x2: width - right, y1: y(0), y2: y(0), class: 'axis'}, chart);
    var countStep = Math.max(1, Math.ceil(logic.niceStep(most / 4)));
    for (var n = 0; n <= most; n += countStep) {
      svg('line', {x1: left - 4, x2: left, y1: y(n), y2: y(n), class: 'axis'}, chart);
      svg('text', {x: left - 7, y: y(n) + 4, class: 'tick end'}, chart).textContent = count(n);
    }
    // Edges labelled at multiples of a few bins, so that 0 is one of them.
    var every = Math.ceil(bins / 8);
    for (var b = 0; b <= bins; b++) {
      if ((h.first + b) % every !== 0) continue;
      svg('line', {x1: x(b), x2: x(b), y1: y(0), y2: y(0) + 4, class: 'axis'}, chart);
      svg('text', {x: x(b), y: y(0) + 17, class: 'tick'}, chart).textContent = edge(b);
    }
    svg('text', {x: (left + width - right) / 2, y: height - 8, class: 'label'}, chart)
        .textContent = 'Slack (ns)';
    var yLabel = svg('text', {x: 12, y: (top + height - bottom) / 2, class: 'label',
                              transform: 'rotate(-90 12 ' + (top + height - bottom) / 2 + ')'},
                     chart);
    yLabel.textContent = 'Paths';
    if (h.first < 0 && h.first + bins > 0) {
      svg('line', {x1: x(-h.first), x2: x(-h.first), y1: top, y2: y(0), class: 'zero'}, chart);
    }
    h.counts.forEach(function (n, bin) {
      var failing = h.first + bin < 0, label = edge(bin) + ' to ' + edge(bin + 1) + ' ns';
      var text = count(n) + (n === 1 ? ' path' : ' paths') + ', slack ' + label +
          (failing ? ' (failing)' : '');
      var group = svg('g', {class: 'bin' + (failing ? ' fail' : ''), tabindex: '0',
                            role: 'button', 'aria-label': text, 'data-bin': h.first + bin}, chart);
      svg('title', {}, group).textContent = text;
      svg('rect', {x: x(bin), y: top, width: barWidth, height: y(0) - top, class: 'hit'}, group);
      if (n) {
        svg('rect', {x: x(bin) + 1, y: Math.min(y(n), y(0) - 1), width: Math.max(1, barWidth - 2),
                     height: Math.max(1, y(0) - y(n)), class: 'bar'}, group);
      }
      function choose() {
        showOnly({step: h.step, index: h.first + bin, label: label}, null);
      }
      group.addEventListener('click', choose);
      group.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          choose();
        }
      });
    });
    var note = count(h.charted) + ' slacks in bins of ' + h.step.toFixed(decimals) + ' ns';
    if (h.leftOut) note += '; ' + count(h.leftOut) + ' not finite (nan, inf), not charted';
    box.appendChild(make('p', 'hint', note + '. Click a bar to list its paths.'));
  }

  // Worst slack and paths of each pair of clocks; red where the pair fails, deeper the worse.
  function drawMatrix() {
    var box = byId('matrix');
    if (!paths.rows.length) return box.appendChild(make('p', 'empty', noPaths));
    var m = logic.clockMatrix(paths.rows), worst = 0;
    m.sources.forEach(function (source) {
      m.destinations.forEach(function (destination) {
        // The deepest red goes to the worst finite slack; -inf is as deep.
        var cell = m.cell(source, destination);
        if (cell && cell.worst !== null && cell.worst > -Infinity && cell.worst < worst)
          worst = cell.worst;
      });
    });
    var tableElement = make('table', 'matrix'), head = make('tr');
    var corner = make('th', 'corner', 'From \u2193 to \u2192');
    corner.scope = 'col';
    head.appendChild(corner);
    m.destinations.forEach(function (destination) {
      var th = make('th', null, clockLabel(destination));
      th.scope = 'col';
      th.title = th.textContent;
      head.appendChild(th);
    });
    tableElement.appendChild(make('thead')).appendChild(head);
    var body = tableElement.appendChild(make('tbody'));
    m.sources.forEach(function (source) {
      var tr = make('tr'), th = make('th', null, clockLabel(source));
      th.scope = 'row';
      th.title = th.textContent;
      tr.appendChild(th);
      m.destinations.forEach(function (destination) {
        var cell = m.cell(source, destination), td = make('td');
        tr.appendChild(td);
        if (!cell) return;
        var button = make('button', 'cell' + (cell.failing ? ' f' : ''));
        button.type = 'button';
        var worstText = make('span', 'w', cell.worst === null ? '\u2014'
                                                              : logic.formatNs(cell.worst));
        if (cell.failing) worstText.insertBefore(failMark(), worstText.firstChild);
        button.appendChild(worstText);
        button.appendChild(make('span', 'n', count(cell.count)));
        button.title = clockLabel(source) + ' \u2192 ' + clockLabel(destination) + ': ' +
            count(cell.count) + (cell.count === 1 ? ' path' : ' paths') + ', ' +
            count(cell.failing) + ' failing, worst slack ' +
            (cell.worst === null ? 'none' : logic.formatNs(cell.worst) + ' ns');
        button.setAttribute('aria-label', button.title);
        if (cell.worst !== null && cell.worst < 0) {
          var depth = worst < 0 && cell.worst > -Infinity ? cell.worst / worst : 1;
          button.style.background = 'rgba(214, 48, 49, ' + (0.18 + 0.6 * depth).toFixed(2) + ')';
        } else if (cell.worst !== null) {
          button.classList.add('ok');
        }
        button.addEventListener('click', function () {
          showOnly(null, {source: source, destination: destination});
        });
        td.appendChild(button);
      });
      body.appendChild(tr);
    });
    box.appendChild(tableElement);
  }

  // One row per constraint, sortable; a click on its name leads to its banner in the report.
  function drawConstraints() {
    var box = byId('constraints');
    if (!constraints.rows.length) {
      return box.appendChild(make('p', 'empty', 'No constraints are reported.'));
    }
    var tableElement = make('table', 'table constraints'), head = make('tr');
    var body = make('tbody'), state = {column: null, descending: false};
    tableElement.appendChild(make('thead')).appendChild(head);
    tableElement.appendChild(body);
    var order = new Uint32Array(constraints.rows.length).map(function (x, i) { return i; });
    var markSort = sortableHeader(head, logic.constraintColumns, state, fill);
    function fill() {
      var sorted = state.column ? logic.sortRows(constraints, order, state.column, state.descending)
                                : order;
      body.textContent = '';
      sorted.forEach(function (i) {
        var row = constraints.rows[i], tr = make('tr', row.met ? '' : 'f');
        logic.constraintColumns.forEach(function (column) {
          var td = fieldCell(row, column);
          if (column.key === 'name') {
            var link = make('a', null, td.textContent), banner = row.banner === null ? null
                                                                 : byId('s' + row.banner);
            td.textContent = '';
            if (banner) {
              link.href = '#' + banner.id;
              link.addEventListener('click', function (e) {
                e.preventDefault();
                showView('report');
                reveal(banner);
              });
            }
            td.appendChild(link);
          } else if (column.key === 'met') {
            td.textContent = row.met ? 'met' : ' not met';
            if (!row.met) td.insertBefore(failMark(), td.firstChild);
          }
          tr.appendChild(td);
        });
        body.appendChild(tr);
      });
      markSort();
    }
    fill();
    box.appendChild(tableElement);
  }

  doc.documentElement.setAttribute('data-ready', String(Math.round(performance.now())));
})();
