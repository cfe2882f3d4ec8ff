// What the page's script computes without a document: reading the link tables the sink writes,
// naming objects, filtering the index, numbering lines and counting. The page embeds this ahead
// of page.js, which finds it as qvPage; node loads it as a module, for the tests.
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

  return {count: count, outlineLevel: outlineLevel, filterQuery: filterQuery,
          filterHides: filterHides, decodeLinks: decodeLinks, objectKey: objectKey,
          nameOfKey: nameOfKey, lineAt: lineAt, lastAtOrBefore: lastAtOrBefore,
          occurrencesText: occurrencesText};
})();

if (typeof module !== 'undefined') module.exports = qvPage;
