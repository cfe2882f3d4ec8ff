// The timing dashboard of qv-report's HTML page in a real headless Chromium: the summary strip,
// the paths table (sorting, filtering, keyboard, opening a listing), the slack histogram, the
// clock crossings and the constraints, checked against the records of `--format paths` and
// `--format summary`; names holding markup stay text, and nothing is requested.
//
// Environment: QV_CLI, QV_SOURCE_DIR, QV_BUILD_DIR (the screenshots go there), CHROMIUM
// (optional). Exits 77 (skipped) when the browser, python3 or the npm packages are missing.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');

const {
  skip, cli, sourceDir, buildDir, launchBrowser, newGuardedPage, inReportPane,
} = require('./environment');

const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-dash-'));
const demoXml = path.join(sourceDir, 'examples', 'demo-report.xml');
// A generated report of about 300 listed paths over a dozen clocks, some failing.
const generatedXml = path.join(workDir, 'generated.xml');

function run(format, xml) {
  return execFileSync(cli, ['--format', format, xml], { maxBuffer: 256 << 20 }).toString('utf8');
}
// The records of the listed paths, values as numbers (nan and inf included).
function records(xml) {
  const number = (v) => ({ nan: NaN, inf: Infinity, '-inf': -Infinity })[v] ?? v;
  return run('paths', xml).split('\n').filter(Boolean).map((line) => {
    const record = JSON.parse(line);
    record.value = number(record.value);
    return record;
  });
}
// Slacks first, worst first (or best first), equal ones in report order.
function bySlack(list, descending) {
  return list.filter((r) => r.measure === 'slack' && !Number.isNaN(r.value))
    .sort((a, b) => (descending ? b.value - a.value : a.value - b.value) || a.ordinal - b.ordinal);
}

let browser, page, paths;
const consoleErrors = [];
const requests = [];
const dialogs = [];

before(async () => {
  try {
    execFileSync('python3', [path.join(sourceDir, 'bench', 'gen_report.py'), '1M', generatedXml]);
  } catch (error) {
    skip(`cannot generate the report (python3 missing?): ${error.message}`);
  }
  paths = records(generatedXml);
  browser = await launchBrowser();
  // Every request is recorded; only the page file itself may load, anything else is refused.
  const viewport = { width: 1440, height: 900 };
  page = await newGuardedPage(browser, viewport, workDir, requests, consoleErrors);
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    return dialog.dismiss();
  });
  await openPage(generatedXml, 'generated.html');
});

after(async () => {
  if (browser)
    await browser.close();
  fs.rmSync(workDir, { recursive: true, force: true });
});

async function openPage(xml, name) {
  const file = path.join(workDir, name);
  fs.writeFileSync(file, run('html', xml));
  await page.goto('file://' + file);
  await page.waitForSelector('html[data-ready]');
}

function showView(name) {
  return page.click(`.views button[data-view=${name}]`);
}

// The rows of the paths table now in the page (only those near the view are).
function shownRows() {
  return page.$$eval('#path-rows tr[data-p]', (rows) => rows.map((row) => {
    const cell = (key) => row.querySelector('.k-' + key).textContent;
    return { ordinal: Number(cell('ordinal').replace(/\D/g, '')), slack: cell('value'),
             source: cell('source'), destination: cell('destination'),
             sourceClock: cell('source_clock'), destinationClock: cell('destination_clock'),
             constraint: cell('constraint'), failing: row.classList.contains('f'),
             marked: row.querySelector('.mark') !== null };
  }));
}
// "12 of 313 paths": how many rows the filters keep.
async function kept() {
  return Number((await page.textContent('#path-count')).split(' of ')[0].replace(/,/g, ''));
}
const inPane = (selector) => inReportPane(page, selector);
function slackAria() {
  return page.getAttribute('#path-head th.k-value', 'aria-sort');
}

test('the summary strip shows the totals of the report, failing ones red and marked', async () => {
  await openPage(demoXml, 'demo.html');
  const totals = JSON.parse(run('summary', demoXml)).totals;
  const figures = await page.$$eval('#summary .fig', (list) => list.map((fig) =>
    [fig.querySelector('dt').textContent, fig.querySelector('dd').textContent,
     fig.classList.contains('bad')]));
  assert.deepEqual(figures, [
    ['Worst slack', `\u2717 ${totals.worst_slack.toFixed(3)} ns`, true],
    ['Total negative slack', `\u2717 ${totals.total_negative_slack.toFixed(3)} ns`, true],
    ['Failing paths', `\u2717 ${totals.failing_paths} / ${totals.paths_listed} listed`, true],
    ['Timing errors', `\u2717 ${totals.timing_errors}, score ${totals.timing_score}`, true],
    ['Constraints', `\u2717 ${totals.constraints_met} met, ${totals.constraints_not_met} not met`,
     true],
  ]);
  assert.equal(await page.textContent('#n-paths'), String(records(demoXml).length));
  await openPage(generatedXml, 'generated.html');
});

test('the paths table sorts by slack both ways and by a name, and holds only rows near the view',
     async () => {
  await showView('paths');
  assert.equal(await slackAria(), 'ascending');
  for (const descending of [false, true]) {
    const rows = await shownRows();
    assert.ok(rows.length > 10 && rows.length < 80, `${rows.length} rows in the page`);
    const expected = bySlack(paths, descending).slice(0, rows.length);
    assert.deepEqual(rows.map((r) => [r.ordinal, r.slack]),
                     expected.map((r) => [r.ordinal, r.value.toFixed(3)]));
    // Failing rows carry a mark, not only a colour.
    assert.ok(rows.every((r) => r.marked === r.failing));
    assert.equal(rows.some((r) => r.failing), !descending);
    if (!descending)
      await page.click('#path-head th.k-value button');
  }
  assert.equal(await slackAria(), 'descending');

  await page.click('#path-head th.k-source button');
  assert.equal(await slackAria(), 'none');
  assert.equal(await page.getAttribute('#path-head th.k-source', 'aria-sort'), 'ascending');
  const sources = (await shownRows()).map((r) => r.source);
  const all = paths.map((r) => r.source).sort();
  assert.deepEqual(sources, all.slice(0, sources.length));
  // The last rows come into the page when the table is scrolled to its end.
  await page.evaluate(() => {
    const grid = document.getElementById('path-scroll');
    grid.scrollTop = grid.scrollHeight;
  });
  await page.waitForFunction((last) => Array.from(document.querySelectorAll(
    '#path-rows tr[data-p] .k-source')).some((cell) => cell.textContent === last), all.at(-1));
  await page.click('#path-head th.k-value button');
  assert.equal(await slackAria(), 'ascending');
});

test('filters: a clock, text in any name, a constraint and failing only', async () => {
  await showView('paths');
  const clocks = new Map();
  for (const r of paths)
    for (const clock of new Set([r.source_clock, r.destination_clock]))
      if (clock !== null)
        clocks.set(clock, (clocks.get(clock) || 0) + 1);
  const [clock, count] = [...clocks].sort((a, b) => b[1] - a[1])[0];
  await page.selectOption('#path-clock', { label: clock });
  assert.equal(await kept(), count);
  assert.ok((await shownRows()).every((r) => r.sourceClock === clock ||
                                             r.destinationClock === clock));
  await page.selectOption('#path-clock', { label: 'Any' });

  // Any name, in any case: a part of a source name that also stands in other names.
  const text = paths.find((r) => r.failing).source.split('/').at(-1).replace(/_?\d+$/, '');
  const matches = paths.filter((r) => [r.constraint, r.source, r.destination, r.source_clock,
                                       r.destination_clock].some((name) =>
    name !== null && name.toLowerCase().includes(text.toLowerCase())));
  assert.ok(matches.length > 0 && matches.length < paths.length, text);
  await page.fill('#path-filter', text.toUpperCase());
  await page.waitForFunction((n) => document.getElementById('path-count').textContent
    .startsWith(n.toLocaleString('en-US') + ' of'), matches.length);
  await page.check('#path-failing');
  assert.equal(await kept(), matches.filter((r) => r.failing).length);
  assert.ok((await shownRows()).every((r) => r.failing));
  await page.fill('#path-filter', '');
  await page.waitForFunction((n) => document.getElementById('path-count').textContent
    .startsWith(n + ' of'), paths.filter((r) => r.failing).length);

  const constraint = paths.find((r) => r.failing).constraint;
  await page.selectOption('#path-constraint', { label: constraint });
  assert.equal(await kept(), paths.filter((r) => r.failing && r.constraint === constraint).length);
  await page.selectOption('#path-constraint', { label: 'Any' });
  await page.uncheck('#path-failing');
  assert.equal(await kept(), paths.length);
});

test('a histogram bin and a clock-crossing cell show their own paths in the table', async () => {
  await showView('dash');
  const bins = await page.$$eval('#histogram .bin', (list) => list.map((bin) =>
    [bin.getAttribute('aria-label'), bin.classList.contains('fail')]));
  const finite = paths.filter((r) => r.measure === 'slack' && Number.isFinite(r.value));
  const parsed = bins.map(([label, failing]) => {
    const [, n, lo, hi] = label.match(/^(\d+) paths?, slack (\S+) to (\S+) ns/);
    return { n: Number(n), lo: Number(lo), hi: Number(hi), failing };
  });
  assert.equal(parsed.reduce((sum, bin) => sum + bin.n, 0), finite.length);
  for (const bin of parsed) {
    assert.equal(bin.failing, bin.hi <= 0, `bin ${bin.lo} to ${bin.hi}`);
    assert.equal(bin.n, finite.filter((r) => r.value >= bin.lo - 1e-9 && r.value < bin.hi - 1e-9)
      .length, `bin ${bin.lo} to ${bin.hi}`);
  }
  assert.match(await page.textContent('#histogram svg'), /Slack \(ns\)/);

  const chosen = parsed.findIndex((bin) => bin.failing && bin.n > 0);
  await page.click(`#histogram .bin >> nth=${chosen}`);
  assert.equal(await page.getAttribute('.views button[data-view=paths]', 'aria-selected'), 'true');
  assert.equal(await kept(), parsed[chosen].n);
  for (const row of await shownRows()) {
    const slack = Number(row.slack);
    assert.ok(slack >= parsed[chosen].lo - 1e-9 && slack < parsed[chosen].hi, row.slack);
  }
  // The chip lifts the filter.
  await page.click('#path-chips .chip');
  assert.equal(await kept(), paths.length);

  await showView('dash');
  const pairs = new Map();
  for (const r of paths) {
    const key = JSON.stringify([r.source_clock, r.destination_clock]);
    pairs.set(key, (pairs.get(key) || 0) + 1);
  }
  const [pair, count] = [...pairs].filter(([key]) => !key.includes('null'))
    .sort((a, b) => b[1] - a[1])[0];
  const [source, destination] = JSON.parse(pair);
  const cell = page.locator(`#matrix button.cell[title^="${source} \u2192 ${destination}:"]`);
  assert.match(await cell.getAttribute('title'), new RegExp(`: ${count} paths?, `));
  await cell.click();
  assert.equal(await kept(), count);
  assert.ok((await shownRows()).every((r) => r.sourceClock === source &&
                                             r.destinationClock === destination));
  await page.click('#path-chips .chip');
});

test('a click or Enter opens the listing of a row, lit in the report; arrows move', async () => {
  await showView('paths');
  const listingOf = () => page.evaluate(() => {
    const listing = document.querySelector('#report .ls.picked');
    return listing && { entry: listing.getAttribute('data-t'), text: listing.textContent };
  });
  const rows = await shownRows();
  await page.click('#path-rows tr[data-p] >> nth=2');
  let listing = await listingOf();
  assert.ok(listing.entry.includes(rows[2].slack + 'ns'), listing.entry);
  assert.ok(listing.text.includes(rows[2].source) && listing.text.includes(rows[2].destination));
  assert.ok(await inPane('#report .ls.picked'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'path-scroll');

  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.getAttribute('#path-rows tr.cur', 'data-p'), '3');
  await page.keyboard.press('Enter');
  listing = await listingOf();
  assert.ok(listing.text.includes(rows[3].source), listing.entry);
  assert.equal(await page.locator('#report .ls.picked').count(), 1);

  await page.keyboard.press('End');
  await page.waitForSelector(`#path-rows tr.cur[data-p="${paths.length - 1}"]`);
  await page.keyboard.press('Home');
  await page.waitForSelector('#path-rows tr.cur[data-p="0"]');
  assert.equal((await shownRows())[0].ordinal, bySlack(paths, false)[0].ordinal);
});

test('the constraint table sorts, and a constraint leads to its banner', async () => {
  await showView('dash');
  const summary = JSON.parse(run('summary', generatedXml));
  assert.equal(await page.locator('#constraints tbody tr').count(), summary.constraints.length);
  await page.click('#constraints th.k-worst_slack button');
  assert.equal(await page.getAttribute('#constraints th.k-worst_slack', 'aria-sort'), 'ascending');
  const worst = await page.$$eval('#constraints tbody td.k-worst_slack',
                                  (cells) => cells.map((cell) => cell.textContent));
  const listed = summary.constraints.filter((c) => c.worst_slack !== null)
    .map((c) => c.worst_slack).sort((a, b) => a - b).map((v) => v.toFixed(3));
  assert.deepEqual(worst.slice(0, listed.length), listed);
  assert.ok(worst.slice(listed.length).every((text) => text === ''));

  const name = await page.textContent('#constraints tbody tr:first-child td.k-name');
  const target = await page.getAttribute('#constraints tbody tr:first-child td.k-name a', 'href');
  await page.click('#constraints tbody tr:first-child td.k-name a');
  assert.equal(await page.getAttribute('.views button[data-view=report]', 'aria-selected'), 'true');
  assert.equal(await page.getAttribute(target, 'data-t'), name);
  assert.equal(await page.getAttribute(target, 'data-v'), '1');
  assert.ok(await inPane(target));
});

test('names holding markup stay text; nan and inf are listed but not charted', async () => {
  const xml = path.join(workDir, 'hostile.xml');
  const source = '<b onmouseover="x()">"q\'</script><script>alert(1)</script>\u2028\u2029';
  const clock = 'clk<i>\u2028';
  const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;')
    .replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  fs.writeFileSync(xml, fs.readFileSync(demoXml, 'utf8')
    .replace('<olSlack>1.174</olSlack>', '<olSlack>nan</olSlack>')
    .replace('<olSlack>0.734</olSlack>', '<olSlack>-inf</olSlack>')
    .split('lantern/phase_acc_7').join(escape(source))
    .split('wick_clk').join(escape(clock)));
  const hostile = records(xml);
  assert.equal(hostile[0].source, source);
  await openPage(xml, 'hostile.html');

  await showView('paths');
  const rows = await shownRows();
  assert.equal(rows.find((r) => r.ordinal === 1).source, source);
  assert.equal(rows.find((r) => r.sourceClock === clock).ordinal, 6);
  // Worst first: -inf leads, nan comes after the slacks and the delay.
  assert.deepEqual(rows.map((r) => [r.ordinal, r.slack]),
                   [[4, '-inf'], [1, '-0.318'], [5, '-0.207'], [3, '-0.092'], [6, '3.871'],
                    [2, 'nan']]);
  await page.hover('#path-rows td.k-source >> nth=1');
  await page.click('#path-rows tr[data-p] >> nth=1');

  await showView('dash');
  assert.match(await page.textContent('#histogram .hint'), /^3 slacks .*; 2 not finite/);
  assert.equal((await page.$$eval('#histogram .bin', (list) => list.map((bin) =>
    Number(bin.getAttribute('aria-label').split(' ')[0])))).reduce((a, b) => a + b), 3);
  assert.ok((await page.$$eval('#matrix th', (list) => list.map((th) => th.textContent)))
    .includes(clock));
  assert.match(await page.textContent('#summary'), /-inf ns/);

  // Nothing ran and nothing was added to the page: no element of the names, no new script.
  assert.deepEqual(dialogs, []);
  const foreign = ['#report', '#paths-view', '#dash-view', '#summary'].map((place) =>
    `${place} b, ${place} i, ${place} script:not([type="application/json"])`);
  assert.equal(await page.locator(foreign.join(', ')).count(), 0);
  assert.equal(await page.locator('script:not([type])').count(), 2);
  await openPage(generatedXml, 'generated.html');
});

test('a report without listed paths says so instead of drawing an empty chart', async () => {
  const xml = path.join(workDir, 'nopaths.xml');
  fs.writeFileSync(xml, '<?xml version="1.0" encoding="UTF-8"?><olReport>' +
    '<olHead><olDesign>empty.ncd</olDesign></olHead>' +
    '<olPathRptBanner>No constraints here.\n</olPathRptBanner></olReport>');
  await openPage(xml, 'nopaths.html');
  const empty = 'No paths are listed in this report';
  await showView('paths');
  assert.equal(await page.textContent('#path-rows tr.empty'), empty);
  await showView('dash');
  assert.equal(await page.textContent('#histogram .empty'), empty);
  assert.equal(await page.textContent('#matrix .empty'), empty);
  assert.equal(await page.locator('#dash-view svg').count(), 0);
  await openPage(generatedXml, 'generated.html');
});

test('headers say how they sort, every control has a label, and the report prints whole',
     async () => {
  const headers = await page.$$eval('#path-head th, #constraints th',
                                    (list) => list.map((th) => [th.tagName, th.scope,
                                                                th.getAttribute('aria-sort')]));
  assert.ok(headers.length >= 11);
  const orders = ['none', 'ascending', 'descending'];
  assert.ok(headers.every(([tag, scope, sort]) => tag === 'TH' && scope === 'col' &&
                                                  orders.includes(sort)));
  assert.equal(await page.locator('.toolbar input, .toolbar select').count(),
               await page.locator('.toolbar label input, .toolbar label select').count());

  await page.emulateMedia({ media: 'print' });
  const printed = await page.evaluate(() => ({
    hidden: ['.side', '.views', '#paths-view', '#dash-view']
      .map((selector) => getComputedStyle(document.querySelector(selector)).display),
    chunks: Array.from(document.querySelectorAll('#report .g, #report .c'))
      .every((element) => getComputedStyle(element).contentVisibility === 'visible'),
    figures: getComputedStyle(document.getElementById('summary')).display,
  }));
  await page.emulateMedia({ media: 'screen' });
  assert.deepEqual(printed, { hidden: ['none', 'none', 'none', 'none'], chunks: true,
                              figures: 'flex' });
});

test('nothing is requested and nothing is logged as an error; the screenshots are saved',
     async () => {
  await openPage(generatedXml, 'generated.html');
  await showView('dash');
  await page.hover('#histogram .bin.fail >> nth=0');
  await page.screenshot({ path: path.join(buildDir, 'html-dashboard.png') });
  await showView('paths');
  await page.click('#path-rows tr[data-p] >> nth=1');
  await page.waitForTimeout(100);
  await page.screenshot({ path: path.join(buildDir, 'html-paths.png') });
  assert.deepEqual(consoleErrors, []);
  assert.deepEqual(dialogs, []);
  assert.deepEqual(requests.filter((url) => !url.startsWith('file://' + workDir + '/')), []);
});
