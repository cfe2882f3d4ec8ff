// The HTML page's pure logic (outputs/html/logic.js), without a browser: `node --test` this file.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');

const logic = require(path.join(__dirname, '..', '..', 'outputs', 'html', 'logic.js'));

// The chunk of HtmlSinkTest's link-table test: a surrogate pair before the first link, a net
// padded into its column, a delay table's net, plain text, a bel, and a net on the next line.
const text = '\u{1d11e}<n&1 n2  n3plain</script>\nn4';
const table = '3,3,0,1,4,1,0,2,2,5,9,4,1,2,1';
const objects = '["n2","\\"q\\""]';
const kinds = ['net', 'netpath', 'bel'];

test('link tables decode to the text of each link, its kind and its own object', () => {
  const chunk = {};
  const links = logic.decodeLinks(table, objects, kinds, chunk);
  assert.deepEqual(links.map((l) => [text.slice(l.start, l.end), l.kind, l.object]), [
    ['n&1', 'net', null],
    ['n2  ', 'net', 'n2'],
    ['n3', 'netpath', null],
    ['</script>', 'bel', null],
    ['n4', 'net', '"q"'],
  ]);
  assert.ok(links.every((l) => l.chunk === chunk && l.key === null && l.el === null));
  assert.deepEqual(logic.decodeLinks(null, null, kinds, chunk), []);
});

test('an object is named by its kind and its own object, a delay table net as a net', () => {
  const keys = logic.decodeLinks(table, objects, kinds, null)
    .map((l) => logic.objectKey(l.kind, l.object, text.slice(l.start, l.end)));
  assert.deepEqual(keys, ['net\nn&1', 'net\nn2', 'net\nn3', 'bel\n</script>', 'net\n"q"']);
  // Only nets, BELs, comps and designs are named apart from their text.
  assert.equal(logic.objectKey('path', 'members', 'a to b'), 'path\na to b');
  assert.equal(logic.nameOfKey('design\nlamp\nx'), 'lamp\nx');
});

test('the index filter ignores case and surrounding blanks, and an empty one hides nothing', () => {
  const query = logic.filterQuery('  GLOW ');
  assert.equal(query, 'glow');
  assert.equal(logic.filterHides(' -0.318ns lantern/glow_q', query), false);
  assert.equal(logic.filterHides(' -0.318ns lantern/phase', query), true);
  assert.equal(logic.filterHides('anything', logic.filterQuery('   ')), false);
});

test('places are numbered by line, and a line falls in the last section at or before it', () => {
  const chunkText = 'first\nsecond\nthird';
  assert.equal(logic.lineAt(chunkText, 0, 101), 101);
  assert.equal(logic.lineAt(chunkText, 5, 101), 101); // the line break ends its own line
  assert.equal(logic.lineAt(chunkText, 6, 101), 102);
  assert.equal(logic.lineAt(chunkText, chunkText.length, 101), 103);

  const starts = [3, 40, 40, 90];
  const at = (line) => logic.lastAtOrBefore(starts.length, (i) => starts[i], line);
  assert.deepEqual([1, 3, 39, 40, 89, 1000].map(at), [-1, 0, 0, 2, 2, 3]);
  assert.equal(logic.lastAtOrBefore(0, () => assert.fail('no values to read'), 5), -1);
});

test('counts read in English, outline levels stay within the three the outline has', () => {
  assert.equal(logic.count(1234567), '1,234,567');
  assert.equal(logic.occurrencesText(1, 1000), '1 occurrence');
  assert.equal(logic.occurrencesText(1000, 1000), '1,000 occurrences');
  assert.equal(logic.occurrencesText(2500, 1000), '2,500 occurrences (the first 1,000 listed)');
  assert.deepEqual(['0', '1', '2', '7', '-1', 'x', null].map(logic.outlineLevel),
                   [0, 1, 2, 2, 0, 0, 0]);
});
