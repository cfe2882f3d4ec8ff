// What the page's script computes without a document: reading the link tables the sink writes,
// naming objects, filtering the index, numbering lines and counting; and for the dashboard,
// reading the records, sorting and filtering the paths, binning slacks and pairing clocks. The
// page embeds this ahead of page.js, which finds it as qvPage; node loads it as a module, for the
// tests.
var qvPage = (function () {
  'use strict';

  // A count as the page shows it: 12,345.
  function count(n) {
    return n.toLocaleString('en-US');
  }

  // The outline level of a subtopic's data-v: 0 report sections, 1 constraints, 2 path groups;
  // anything else is taken as the nearest of them.
  function outlineLevel(value) {
    return Math.min(2, Math.max(0, parseInt(value, 10) || 0));
  }

  // The index filter compares lower case with lower case, ignoring blanks around what was typed;
  // an empty filter hides nothing.
  function filterQuery(typed) {
    return typed.trim().toLowerCase();
  }
  function filterHides(lowerCaseText, query) {
    return query !== '' && lowerCaseText.indexOf(query) < 0;
  }

  // The links of a chunk from its data-a and data-o. data-a lists each link as gap, length and
  // code, in UTF-16 units of the chunk's text (what a script indexes text by), each gap counted
  // from the end of the previous link; the code is the index of the link's kind in kinds times
  // two, plus one when the link names the next object of data-o (a JSON array) rather than its
  // own text. The chunk is only carried along; the page fills in key and el.
  function decodeLinks(table, objects, kinds, chunk) {
    var links = [];
    if (!table) return links;
    var n = table.split(','), named = JSON.parse(objects || '[]');
    for (var i = 0, at = 0, o = 0; i + 2 < n.length; i += 3) {
      var start = at + Number(n[i]), end = start + Number(n[i + 1]), code = Number(n[i + 2]);
      links.push({chunk: chunk, start: start, end: end, kind: kinds[code >> 1],
                  object: code & 1 ? named[o++] : null, key: null, el: null});
      at = end;
    }
    return links;
  }

  // The object a link names, as "kind\nname": a net in a delay table (netpath) is a net, and a
  // net, BEL, comp or design with an object of its own is named by that object (its text may be
  // padded into a column); everything else by its text.
  function objectKey(kind, object, text) {
    if (kind === 'netpath') return 'net\n' + text;
    var named = kind === 'net' || kind === 'bel' || kind === 'comp' || kind === 'design';
    if (named && object !== null) return kind + '\n' + object;
    return kind + '\n' + text;
  }
  function nameOfKey(key) {
    return key.slice(key.indexOf('\n') + 1);
  }

  // The line number of an offset into a chunk's text, the chunk starting at firstLine.
  function lineAt(text, offset, firstLine) {
    var n = 0;
    for (var at = text.indexOf('\n'); at !== -1 && at < offset; at = text.indexOf('\n', at + 1))
      n++;
    return firstLine + n;
  }

  // The last of n ascending values (valueAt(0) .. valueAt(n - 1)) at or before target, by its
  // index; -1 when even the first lies after it.
  function lastAtOrBefore(n, valueAt, target) {
    var lo = 0, hi = n - 1, found = -1;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1;
      if (valueAt(mid) <= target) {
        found = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return found;
  }

  // "3 occurrences", and how many of them are listed when not all are.
  function occurrencesText(found, listed) {
    return count(found) + (found === 1 ? ' occurrence' : ' occurrences') +
        (found > listed ? ' (the first ' + count(listed) + ' listed)' : '');
  }

  // The dashboard's data. The sink writes the records as batches of rows,
  // {"keys": [...], "rows": [[...], ...]}; JSON has no NaN or infinities, so a value that is not
  // finite comes as the string "nan", "inf" or "-inf", and what the report does not show as null.
  function dataNumber(value) {
    if (typeof value === 'number') return value;
    if (value === 'nan') return NaN;
    if (value === 'inf') return Infinity;
    if (value === '-inf') return -Infinity;
    return null;
  }
  var readers = {
    number: dataNumber,
    text: function (value) { return typeof value === 'string' ? value : null; },
    flag: function (value) { return value === true; },
  };

  // What the rows of each kind hold, key and kind of value; a row object has exactly these.
  var pathFields = [
    ['ordinal', 'number'], ['listing', 'number'], ['constraint', 'text'], ['headline', 'text'],
    ['measure', 'text'], ['value', 'number'], ['failing', 'flag'], ['requirement', 'number'],
    ['data_path_delay', 'number'], ['levels', 'number'], ['source', 'text'],
    ['destination', 'text'], ['source_clock', 'text'], ['destination_clock', 'text']];
  var constraintFields = [
    ['name', 'text'], ['banner', 'number'], ['requirement', 'number'], ['worst_slack', 'number'],
    ['total_negative_slack', 'number'], ['errors', 'number'], ['items_analyzed', 'number'],
    ['item_noun', 'text'], ['paths_listed', 'number'], ['failing_paths', 'number'],
    ['met', 'flag']];

  // Appends the rows of a batch to rows as objects of the fields; a key the batch lacks reads
  // as absent, and anything that is not a batch adds nothing.
  function readRows(batch, fields, rows) {
    if (!batch || !Array.isArray(batch.keys) || !Array.isArray(batch.rows)) return rows;
    var at = fields.map(function (field) { return batch.keys.indexOf(field[0]); });
    batch.rows.forEach(function (values) {
      if (!Array.isArray(values)) return;
      var row = {};
      for (var i = 0; i < fields.length; i++)
        row[fields[i][0]] = readers[fields[i][1]](at[i] < 0 ? null : values[at[i]]);
      rows.push(row);
    });
    return rows;
  }

  // A time as the report prints it, to the picosecond; '' for none.
  function formatNs(value) {
    if (typeof value !== 'number') return '';
    if (value !== value) return 'nan';
    if (value === Infinity) return 'inf';
    if (value === -Infinity) return '-inf';
    return value.toFixed(3);
  }

  // The figures of the summary strip, from the totals the report ended with: label, text, and
  // whether it shows timing failing.
  function summaryFigures(totals) {
    var none = '\u2014';
    if (!totals) totals = {};
    var worst = dataNumber(totals.worst_slack), tns = dataNumber(totals.total_negative_slack);
    var errors = dataNumber(totals.timing_errors), score = dataNumber(totals.timing_score);
    var listed = dataNumber(totals.paths_listed), failing = dataNumber(totals.failing_paths);
    var met = dataNumber(totals.constraints_met), notMet = dataNumber(totals.constraints_not_met);
    function ns(value) { return value === null ? none : formatNs(value) + ' ns'; }
    function n(value) { return value === null ? none : count(value); }
    return [
      {label: 'Worst slack', text: ns(worst), bad: worst < 0},
      {label: 'Total negative slack', text: ns(tns), bad: tns < 0},
      {label: 'Failing paths', text: n(failing) + ' / ' + n(listed) + ' listed', bad: failing > 0},
      {label: 'Timing errors', text: n(errors) + (score === null ? '' : ', score ' + n(score)),
       bad: errors > 0},
      {label: 'Constraints', text: n(met) + ' met, ' + n(notMet) + ' not met', bad: notMet > 0}];
  }

  // The columns of the paths table: the row field each shows, and how it sorts. 'slack' is the
  // headline's figure: slacks sort first, then the delays and offsets of paths without one.
  var pathColumns = [
    {key: 'ordinal', label: '#', type: 'number'},
    {key: 'constraint', label: 'Constraint', type: 'text'},
    {key: 'headline', label: 'Kind', type: 'text'},
    {key: 'value', label: 'Slack', type: 'slack',
     title: 'The slack, or (in italics) the delay or offset of a path that has no requirement'},
    {key: 'requirement', label: 'Requirement', type: 'number'},
    {key: 'data_path_delay', label: 'Data path', type: 'number'},
    {key: 'levels', label: 'Levels', type: 'number'},
    {key: 'source', label: 'Source', type: 'text'},
    {key: 'destination', label: 'Destination', type: 'text'},
    {key: 'source_clock', label: 'Source clock', type: 'text'},
    {key: 'destination_clock', label: 'Destination clock', type: 'text'}];
  var constraintColumns = [
    {key: 'name', label: 'Constraint', type: 'text'},
    {key: 'requirement', label: 'Requirement', type: 'number'},
    {key: 'worst_slack', label: 'Worst slack', type: 'number'},
    {key: 'total_negative_slack', label: 'TNS', type: 'number'},
    {key: 'errors', label: 'Errors', type: 'number'},
    {key: 'items_analyzed', label: 'Analysed', type: 'number'},
    {key: 'paths_listed', label: 'Listed', type: 'number'},
    {key: 'met', label: 'Met', type: 'flag'}];

  // Rows with what sorting and filtering them keeps: the rank of each text by column, and the
  // lower-case names that the filter box searches, by field.
  function table(rows) {
    return {rows: rows, ranks: {}, names: null};
  }
  function ranksOf(t, key) {
    var ranks = t.ranks[key];
    if (ranks) return ranks;
    var seen = new Map();
    for (var i = 0; i < t.rows.length; i++) {
      var text = t.rows[i][key];
      if (text !== null) seen.set(text, 0);
    }
    var texts = Array.from(seen.keys()).sort();
    for (i = 0; i < texts.length; i++) seen.set(texts[i], i);
    return (t.ranks[key] = seen);
  }

  // The order of n keys, smallest first, equal keys in their order: a radix sort of the keys'
  // bits, made to compare as unsigned integers. A comparison sort of a million rows takes most of
  // a second; this takes a fraction of that.
  var lowWord = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1 ? 0 : 1;
  function radixOrder(keys) {
    var n = keys.length, words = new Uint32Array(keys.buffer, keys.byteOffset, n * 2), i;
    var lo = new Uint32Array(n), hi = new Uint32Array(n), at = new Uint32Array(n);
    var lo2 = new Uint32Array(n), hi2 = new Uint32Array(n), at2 = new Uint32Array(n), swap;
    for (i = 0; i < n; i++) {
      // Negative numbers: every bit flipped; others: the sign bit set.
      var high = words[2 * i + 1 - lowWord], low = words[2 * i + lowWord];
      if (high & 0x80000000) {
        high = ~high;
        low = ~low;
      } else {
        high |= 0x80000000;
      }
      hi[i] = high;
      lo[i] = low;
      at[i] = i;
    }
    // Four passes of 16 bits, low half first; each moves the keys with their places, so that
    // every pass reads in order.
    var counts = new Uint32Array(65536);
    for (var pass = 0; pass < 4 && n > 1; pass++) {
      var digits = pass < 2 ? lo : hi, shift = (pass & 1) * 16;
      counts.fill(0);
      for (i = 0; i < n; i++) counts[(digits[i] >>> shift) & 0xffff]++;
      // A digit that is the same in every key leaves the order as it is.
      if (counts[(digits[0] >>> shift) & 0xffff] === n) continue;
      for (var digit = 0, sum = 0; digit < 65536; digit++) {
        var c = counts[digit];
        counts[digit] = sum;
        sum += c;
      }
      for (i = 0; i < n; i++) {
        var to = counts[(digits[i] >>> shift) & 0xffff]++;
        if (pass < 2) lo2[to] = lo[i];
        hi2[to] = hi[i];
        at2[to] = at[i];
      }
      if (pass < 2) {
        swap = lo;
        lo = lo2;
        lo2 = swap;
      }
      swap = hi;
      hi = hi2;
      hi2 = swap;
      swap = at;
      at = at2;
      at2 = swap;
    }
    return at;
  }

  // Sorts the rows at indices (of t.rows) by a column, keeping equal rows in the order given.
  // Rows without a value (or with nan) come last either way, and for 'slack' the figures that
  // are not slacks come between.
  function sortRows(t, indices, column, descending) {
    var n = indices.length, keys = new Float64Array(n), groups = new Uint8Array(n);
    var key = column.key, type = column.type, sign = descending ? -1 : 1, grouped = false;
    var ranks = type === 'text' ? ranksOf(t, key) : null;
    for (var i = 0; i < n; i++) {
      var row = t.rows[indices[i]], value = row[key], group = 0;
      if (type === 'flag') value = value ? 1 : 0;
      else if (value === null || value !== value) group = 2;
      else if (ranks) value = ranks.get(value);
      else if (type === 'slack' && row.measure !== 'slack') group = 1;
      if (group) {
        groups[i] = group;
        grouped = true;
      }
      if (group < 2) keys[i] = sign * value + 0; // no negative zero
    }
    var order = radixOrder(keys), sorted = new Uint32Array(n), at = 0;
    for (var g = 0; g <= (grouped ? 2 : 0); g++) {
      for (i = 0; i < n; i++)
        if (groups[order[i]] === g) sorted[at++] = indices[order[i]];
    }
    return sorted;
  }

  // The bins of the slack histogram: about `target` of them, each a round number of ns wide
  // (1, 2, 2.5 or 5 times a power of ten) with 0 on an edge, so that a bin holds failing slacks
  // only or meeting ones only. Bin k holds [k * step, (k + 1) * step).
  function niceStep(raw) {
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var f = raw / power;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10) * power;
  }
  function binOf(value, step) {
    // Printed figures sit on the edges (0.3 / 0.1 is 2.9999999999999996): a hair of tolerance
    // puts them in the bin they start, and a negative slack never leaves the failing side.
    var q = value / step, k = Math.floor(q + Math.abs(q) * 1e-12 + 1e-12);
    return value < 0 && k >= 0 ? -1 : k;
  }
  // The decimals a bin edge needs to be read exactly.
  function stepDecimals(step) {
    var decimals = -Math.floor(Math.log10(step) + 1e-9);
    if (Math.abs(step / Math.pow(10, -decimals) - 2.5) < 1e-9) decimals++;
    return Math.min(12, Math.max(0, decimals));
  }
  // The slack histogram of the rows: bins from `first` on, their counts, and how many slacks
  // (nan, inf) were left out. Rows whose figure is a delay or offset are not slacks.
  function slackHistogram(rows, target) {
    var min = Infinity, max = -Infinity, charted = 0, leftOut = 0, i, v;
    for (i = 0; i < rows.length; i++) {
      if (rows[i].measure !== 'slack' || rows[i].value === null) continue;
      v = rows[i].value;
      if (v - v !== 0) {
        leftOut++;
        continue;
      }
      charted++;
      if (v < min) min = v;
      if (v > max) max = v;
    }
    if (!charted) return {step: 0, first: 0, counts: [], charted: 0, leftOut: leftOut};
    var raw = max / (target || 24) - min / (target || 24);
    if (!(raw > 1e-300)) raw = Math.abs(max) / 10 || 0.01;
    var step = niceStep(raw), first = binOf(min, step), last = binOf(max, step);
    var counts = new Array(last - first + 1).fill(0);
    for (i = 0; i < rows.length; i++) {
      v = rows[i].value;
      if (rows[i].measure === 'slack' && v !== null && v - v === 0)
        counts[binOf(v, step) - first]++;
    }
    return {step: step, first: first, counts: counts, charted: charted, leftOut: leftOut};
  }

  // The listed paths by source clock and destination clock: the clocks in name order (a path
  // without one under null, last), and for each pair with paths its count, failing count and
  // worst slack (null when none of its paths shows a slack).
  function clockMatrix(rows) {
    var cells = new Map(), sources = new Set(), destinations = new Set();
    rows.forEach(function (row) {
      var key = JSON.stringify([row.source_clock, row.destination_clock]);
      var cell = cells.get(key);
      if (!cell) {
        cells.set(key, cell = {source: row.source_clock, destination: row.destination_clock,
                               count: 0, failing: 0, worst: null});
        sources.add(row.source_clock);
        destinations.add(row.destination_clock);
      }
      cell.count++;
      if (row.failing) cell.failing++;
      var v = row.value;
      var slack = row.measure === 'slack' && v !== null && v === v;
      if (slack && (cell.worst === null || v < cell.worst)) cell.worst = v;
    });
    function names(set) {
      var list = Array.from(set).filter(function (name) { return name !== null; }).sort();
      if (set.has(null)) list.push(null);
      return list;
    }
    return {sources: names(sources), destinations: names(destinations),
            cell: function (source, destination) {
              return cells.get(JSON.stringify([source, destination])) || null;
            }};
  }

  // The rows the table shows, in their order: filter holds the lower-case text typed (over the
  // constraint, end points and clocks), a clock at either end, a constraint, failing only, a bin
  // of the histogram ({step, index}) and a clock pair ({source, destination}); null or false
  // where it does not filter.
  function filterRows(t, filter) {
    var rows = t.rows, n = rows.length, kept = new Uint32Array(n), m = 0;
    var text = filter.text || '', bin = filter.bin, pair = filter.pair;
    if (text && !t.names) {
      // Lowered field by field (joining them into one string per row takes twice as long), a
      // name the row before had too (a constraint, a clock) only once.
      t.names = ['source', 'destination', 'constraint', 'source_clock', 'destination_clock']
          .map(function (key) {
            var lowered = new Array(n), before = null, low = '';
            for (var r = 0; r < n; r++) {
              var name = rows[r][key];
              if (name !== before) {
                before = name;
                low = name === null ? '' : name.toLowerCase();
              }
              lowered[r] = low;
            }
            return lowered;
          });
    }
    var names = t.names;
    for (var i = 0; i < n; i++) {
      var row = rows[i];
      if (filter.failingOnly && !row.failing) continue;
      if (filter.constraint !== null && filter.constraint !== undefined &&
          row.constraint !== filter.constraint) continue;
      if (filter.clock !== null && filter.clock !== undefined &&
          row.source_clock !== filter.clock && row.destination_clock !== filter.clock) continue;
      if (pair && (row.source_clock !== pair.source || row.destination_clock !== pair.destination))
        continue;
      if (bin && (row.measure !== 'slack' || row.value === null || row.value - row.value !== 0 ||
                  binOf(row.value, bin.step) !== bin.index)) continue;
      if (text && !names[0][i].includes(text) && !names[1][i].includes(text) &&
          !names[2][i].includes(text) && !names[3][i].includes(text) &&
          !names[4][i].includes(text)) continue;
      kept[m++] = i;
    }
    return kept.slice(0, m);
  }

  return {count: count, outlineLevel: outlineLevel, filterQuery: filterQuery,
          filterHides: filterHides, decodeLinks: decodeLinks, objectKey: objectKey,
          nameOfKey: nameOfKey, lineAt: lineAt, lastAtOrBefore: lastAtOrBefore,
          occurrencesText: occurrencesText, pathFields: pathFields,
          constraintFields: constraintFields, readRows: readRows, formatNs: formatNs,
          summaryFigures: summaryFigures, pathColumns: pathColumns,
          constraintColumns: constraintColumns, table: table, sortRows: sortRows,
          filterRows: filterRows, niceStep: niceStep, binOf: binOf, stepDecimals: stepDecimals,
          slackHistogram: slackHistogram, clockMatrix: clockMatrix};
})();

if (typeof module !== 'undefined') module.exports = qvPage;
