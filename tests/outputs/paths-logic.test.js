// The dashboard's pure logic (outputs/html/logic.js): reading the records the sink writes,
// sorting and filtering the paths table, the slack histogram, the clock matrix and the summary
// figures; and a million rows sorted and filtered within a bound. `node --test` this file.
//
// Environment: QV_SORT_MS, the bound for one sort or filter of the million rows (default 1000;
// the first filter by a name, which lowers every name once, has four times as long).
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');

const logic = require(path.join(__dirname, '..', '..', 'outputs', 'html', 'logic.js'));
const boundMs = Number(process.env.QV_SORT_MS || 1000);

const keys = logic.pathFields.map((field) => field[0]);
// A path row as the sink writes it, from the fields that matter to a test.
function row(fields) {
  return keys.map((key) => (key in fields ? fields[key] : null));
}
function rows(list) {
  return logic.readRows({ keys, rows: list.map(row) }, logic.pathFields, []);
}
const column = (key) => logic.pathColumns.find((c) => c.key === key);
// A filter that keeps every row.
const none = { text: '', clock: null, constraint: null, failingOnly: false, bin: null,
               pair: null };
function sorted(t, key, descending) {
  const all = Uint32Array.from(t.rows.keys());
  return Array.from(logic.sortRows(t, all, column(key), descending), (i) => t.rows[i].ordinal);
}

test('rows are read by their keys; nan and inf come as strings, what is absent stays null', () => {
  const read = logic.readRows({ keys: ['value', 'source', 'ordinal', 'unknown'],
                                rows: [['-inf', 'a', 1, 0], ['nan', null, 2], 'junk', [7]] },
                              logic.pathFields, []);
  assert.equal(read.length, 3);
  assert.deepEqual([read[0].value, read[0].source, read[0].ordinal], [-Infinity, 'a', 1]);
  assert.ok(Number.isNaN(read[1].value));
  assert.equal(read[1].source, null);
  assert.equal(read[2].value, 7);
  assert.equal(read[2].failing, false);
  assert.equal(read[2].destination_clock, null);
  // Anything that is not a batch adds nothing.
  for (const junk of [null, 5, {}, { keys: 'x', rows: [] }])
    assert.deepEqual(logic.readRows(junk, logic.pathFields, []), []);
});

test('slack sorts worst first, reversed on a second click; delays, then nothing, come last', () => {
  const t = logic.table(rows([
    { ordinal: 1, measure: 'slack', value: 0.5 },
    { ordinal: 2, measure: 'delay', value: 3.8 },
    { ordinal: 3, measure: 'slack', value: -0.318 },
    { ordinal: 4, measure: 'slack', value: 'nan' },
    { ordinal: 5, measure: 'slack', value: '-inf' },
    { ordinal: 6, measure: 'slack', value: 0.5 },
    { ordinal: 7, measure: 'slack', value: 0 },
    { ordinal: 8, measure: 'offset', value: 1.2 },
    { ordinal: 9, measure: 'slack', value: -0 },
    { ordinal: 10, measure: null, value: null },
  ]));
  // Equal slacks (0.5, and 0 and -0) keep the report's order in both directions.
  assert.deepEqual(sorted(t, 'value', false), [5, 3, 7, 9, 1, 6, 8, 2, 4, 10]);
  assert.deepEqual(sorted(t, 'value', true), [1, 6, 7, 9, 3, 5, 2, 8, 4, 10]);
  // A plain number column mixes every measure; only the absent go last.
  assert.deepEqual(sorted(t, 'ordinal', true), [10, 9, 8, 7, 6, 5, 4, 3, 2, 1]);
});

test('names sort by their characters, absent ones last; equal ones keep the order given', () => {
  const t = logic.table(rows([
    { ordinal: 1, source_clock: 'clk_b' },
    { ordinal: 2, source_clock: null },
    { ordinal: 3, source_clock: 'Clk_z' },
    { ordinal: 4, source_clock: 'clk_a' },
    { ordinal: 5, source_clock: 'clk_b' },
  ]));
  assert.deepEqual(sorted(t, 'source_clock', false), [3, 4, 1, 5, 2]);
  assert.deepEqual(sorted(t, 'source_clock', true), [1, 5, 4, 3, 2]);
  const some = logic.sortRows(t, Uint32Array.of(4, 0, 1), column('source_clock'), false);
  assert.deepEqual(Array.from(some), [4, 0, 1]);
});

test('filters combine: names, a clock at either end, constraint, failing, a bin, a pair', () => {
  const t = logic.table(rows([
    { ordinal: 1, constraint: 'TS_a', source: 'u/<q>', destination: 'u/d', measure: 'slack',
      value: -0.3, failing: true, source_clock: 'clk', destination_clock: 'clk' },
    { ordinal: 2, constraint: 'TS_a', source: 'pad_in', destination: 'u/Q2', measure: 'slack',
      value: 0.3, source_clock: null, destination_clock: 'clk' },
    { ordinal: 3, constraint: 'TS_b', source: 'u/q3', destination: 'pad_out', measure: 'slack',
      value: 0.35, source_clock: 'clk2', destination_clock: null },
    { ordinal: 4, constraint: 'TS_b', source: 'ram', destination: 'u/q4', measure: 'delay',
      value: 0.31, source_clock: 'clk2', destination_clock: 'clk' },
  ]));
  const kept = (filter) => Array.from(logic.filterRows(t, { ...none, ...filter }),
                                      (i) => t.rows[i].ordinal);
  assert.deepEqual(kept({}), [1, 2, 3, 4]);
  assert.deepEqual(kept({ text: logic.filterQuery(' Q2 ') }), [2]);
  assert.deepEqual(kept({ text: '<q>' }), [1]);
  assert.deepEqual(kept({ text: 'clk2' }), [3, 4]);
  assert.deepEqual(kept({ text: 'null' }), []);
  assert.deepEqual(kept({ clock: 'clk' }), [1, 2, 4]);
  assert.deepEqual(kept({ constraint: 'TS_b', clock: 'clk' }), [4]);
  assert.deepEqual(kept({ failingOnly: true }), [1]);
  // A bin holds slacks only: the delay of 0.31 is no slack.
  assert.deepEqual(kept({ bin: { step: 0.1, index: 3 } }), [2, 3]);
  assert.deepEqual(kept({ bin: { step: 0.1, index: -3 } }), [1]);
  assert.deepEqual(kept({ pair: { source: null, destination: 'clk' } }), [2]);
  assert.deepEqual(kept({ pair: { source: 'clk2', destination: null } }), [3]);
});

test('the histogram bins slacks on round edges around 0 and leaves out what is not finite', () => {
  const h = logic.slackHistogram(rows([
    { measure: 'slack', value: -0.318 }, { measure: 'slack', value: 0 },
    { measure: 'slack', value: 0.3 }, { measure: 'slack', value: 1.174 },
    { measure: 'slack', value: -1e-9 }, { measure: 'slack', value: 'nan' },
    { measure: 'slack', value: 'inf' }, { measure: 'delay', value: 9 },
  ]), 24);
  assert.equal(h.step, 0.1);
  assert.equal(h.first, -4);
  assert.equal(h.counts.length, 16);
  // -0.318 in [-0.4, -0.3); -1e-9 in [-0.1, 0), failing; 0 starts the first meeting bin; 0.3,
  // a printed figure, starts its own bin.
  assert.deepEqual(h.counts, [1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1]);
  assert.deepEqual([h.charted, h.leftOut], [5, 2]);
  assert.equal(logic.stepDecimals(h.step), 1);
  assert.deepEqual([0.25, 2.5, 5, 0.002].map(logic.stepDecimals), [2, 1, 0, 3]);
  // One slack, huge ones and none at all.
  assert.deepEqual(logic.slackHistogram(rows([{ measure: 'slack', value: 2 }]), 24).counts, [1]);
  const wide = logic.slackHistogram(rows([{ measure: 'slack', value: -1.7e308 },
                                          { measure: 'slack', value: 1.7e308 }]), 24);
  assert.ok(wide.counts.length <= 30 && wide.counts.reduce((a, b) => a + b) === 2);
  assert.deepEqual(logic.slackHistogram([], 24).counts, []);
});

test('the clock matrix pairs clocks by name, none last, with counts and the worst slack', () => {
  const m = logic.clockMatrix(rows([
    { source_clock: 'b', destination_clock: 'a', measure: 'slack', value: 0.2 },
    { source_clock: 'b', destination_clock: 'a', measure: 'slack', value: -0.1, failing: true },
    { source_clock: 'b', destination_clock: 'a', measure: 'slack', value: 'nan' },
    { source_clock: null, destination_clock: 'a', measure: 'delay', value: 3 },
    { source_clock: 'a', destination_clock: null, measure: 'slack', value: '-inf', failing: true },
  ]));
  assert.deepEqual([m.sources, m.destinations], [['a', 'b', null], ['a', null]]);
  assert.deepEqual(m.cell('b', 'a'), { source: 'b', destination: 'a', count: 3, failing: 1,
                                       worst: -0.1 });
  assert.equal(m.cell(null, 'a').worst, null);
  assert.equal(m.cell('a', null).worst, -Infinity);
  assert.equal(m.cell('a', 'a'), null);
});

test('the summary figures show failing timing, non-finite values as such, nothing made up', () => {
  const figures = logic.summaryFigures({ timing_errors: 4, timing_score: 832, constraints_met: 2,
                                         constraints_not_met: 3, paths_listed: 6,
                                         failing_paths: 3, worst_slack: '-inf',
                                         total_negative_slack: -0.617 });
  assert.deepEqual(figures.map((f) => [f.label, f.text, f.bad]), [
    ['Worst slack', '-inf ns', true],
    ['Total negative slack', '-0.617 ns', true],
    ['Failing paths', '3 / 6 listed', true],
    ['Timing errors', '4, score 832', true],
    ['Constraints', '2 met, 3 not met', true],
  ]);
  const met = logic.summaryFigures({ timing_errors: 0, constraints_met: 1, constraints_not_met: 0,
                                     paths_listed: 1, failing_paths: 0, worst_slack: 'nan',
                                     total_negative_slack: 0 });
  assert.deepEqual(met.map((f) => f.bad), [false, false, false, false, false]);
  assert.equal(met[0].text, 'nan ns');
  assert.deepEqual(logic.summaryFigures(null).map((f) => f.text),
                   ['\u2014', '\u2014', '\u2014 / \u2014 listed', '\u2014',
                    '\u2014 met, \u2014 not met']);
  assert.deepEqual([1.5, -0.0001, NaN, Infinity, null, true].map(logic.formatNs),
                   ['1.500', '-0.000', 'nan', 'inf', '', '']);
});

test('a million rows sort both ways and filter within the bound', () => {
  const n = 1000000, clocks = ['clk_core', 'clk_io', 'clk_ddr', 'clk_pcie', 'clk_aux', null];
  const list = new Array(n);
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) >>> 0) / 4294967296;
  for (let i = 0; i < n; i++) {
    const value = Math.round((random() * 5 - 1) * 1000) / 1000;
    list[i] = {
      ordinal: i + 1, listing: i + 2, constraint: 'TS_' + (i % 900), headline: 'Slack (setup path)',
      measure: i % 50 === 0 ? 'delay' : 'slack', value: i % 99991 === 0 ? NaN : value,
      failing: value < 0, requirement: 4, data_path_delay: 4 - value, levels: i % 9,
      source: 'top/u' + (i % 40000) + '/q_' + (i % 31), destination: 'top/u' + i + '/d',
      source_clock: clocks[i % 6], destination_clock: clocks[(i >> 3) % 6],
    };
  }
  const t = logic.table(list), all = Uint32Array.from(list.keys());
  function timed(what, run, bound = boundMs) {
    const start = performance.now();
    const result = run();
    const ms = Math.round(performance.now() - start);
    console.log(`${what}: ${ms} ms for ${n.toLocaleString('en-US')} rows`);
    assert.ok(ms < bound, `${what} took ${ms} ms`);
    return result;
  }
  for (const descending of [false, true]) {
    const order = timed(`sort by slack, ${descending ? 'best' : 'worst'} first`,
                        () => logic.sortRows(t, all, column('value'), descending));
    assert.equal(order.length, n);
    let slacks = 0;
    for (let i = 1; i < n; i++) {
      const a = list[order[i - 1]], b = list[order[i]];
      if (a.measure === 'slack' && b.measure === 'slack' && b.value === b.value) {
        slacks++;
        assert.ok(descending ? a.value >= b.value : a.value <= b.value, `rows ${i - 1} and ${i}`);
      }
    }
    assert.ok(slacks > n * 0.9);
  }
  const byClock = timed('sort by source clock', () =>
    logic.sortRows(t, all, column('source_clock'), false));
  assert.equal(list[byClock[n - 1]].source_clock, null);
  // The first filter by a name lowers every name once, which takes longer than a sort; every
  // later one only looks them up.
  const kept = timed('first filter by a name, failing only', () =>
    logic.filterRows(t, { ...none, text: 'u1234/', failingOnly: true }), 4 * boundMs);
  assert.ok(kept.length > 0 && kept.every((i) => list[i].failing));
  const ddr = timed('filter by another name',
                    () => logic.filterRows(t, { ...none, text: 'clk_ddr' }));
  assert.ok(ddr.length > n / 4 && ddr.every((i) => list[i].source_clock === 'clk_ddr' ||
                                                   list[i].destination_clock === 'clk_ddr'));
  timed('filter by a clock pair', () =>
    logic.filterRows(t, { ...none, pair: { source: 'clk_io', destination: null } }));
});
