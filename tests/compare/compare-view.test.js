// The page of qv-report compare in a real headless Chromium: it shows the rows of the JSON
// document, its columns sort (a long table's hidden rows too), worse and better are told apart
// by more than colour, names are text, and it makes no request of any kind.
//
// Environment: as the other browser tests (../browser/environment.js). Exits 77 (skipped) when
// the browser or the npm packages are missing.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');

const {
  cli, sourceDir, buildDir, launchBrowser, newGuardedPage,
} = require('../browser/environment');

const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-compare-'));
const oldXml = path.join(sourceDir, 'tests', 'compare', 'old.xml');
const newXml = path.join(sourceDir, 'tests', 'compare', 'new.xml');

function compare(format, ...reports) {
  return execFileSync(cli, ['compare', '--format', format, ...reports]);
}

let browser, page;
const consoleErrors = [];
const requests = [];

async function openPage(name, ...reports) {
  const file = path.join(workDir, name);
  fs.writeFileSync(file, compare('html', ...reports));
  await page.goto('file://' + file);
  await page.waitForSelector('html[data-ready]');
}

// The cells of one column of a table, in row order: their text and their sort value.
function column(table, index) {
  return page.$$eval(`${table} tbody tr`, (rows, index) => rows.map((row) => {
    const cell = row.cells[index];
    return { text: cell.textContent, value: cell.getAttribute('data-v') };
  }), index);
}

before(async () => {
  browser = await launchBrowser();
  // Every request is recorded; only the page file itself may load, anything else is refused.
  const viewport = { width: 1300, height: 900 };
  page = await newGuardedPage(browser, viewport, workDir, requests, consoleErrors);
  await openPage('compare.html', oldXml, newXml);
});

after(async () => {
  if (browser)
    await browser.close();
  fs.rmSync(workDir, { recursive: true, force: true });
});

test('the tables hold the rows of the JSON document, in its order', async () => {
  const json = JSON.parse(compare('json', oldXml, newXml).toString('utf8'));
  assert.deepEqual((await column('#constraints table', 1)).map((cell) => cell.text),
                   json.constraints.map((row) => row.name));
  assert.deepEqual((await column('#paths table', 0)).map((cell) => cell.text),
                   json.paths.map((row) => row.status.replace('_', ' ')));
  assert.deepEqual((await column('#clock-pairs table', 4)).map((cell) => Number(cell.value)),
                   json.clock_pairs.map((row) => row.worst_slack.change));
  assert.equal(await page.textContent('.verdict'), 'NEW is worse than OLD');
  const reasons = await page.$$eval('#result li', (items) => items.map((item) => item.textContent));
  assert.deepEqual(reasons, json.regressions);
});

test('a click on a heading sorts by that column, a second click reverses it', async () => {
  const table = '#constraints table';
  const slackNew = 4;
  await page.click(`${table} th >> nth=${slackNew} >> button`);
  assert.equal(await page.getAttribute(`${table} th >> nth=${slackNew}`, 'aria-sort'),
               'ascending');
  // Numbers by value, not as text; a constraint without the figure last either way.
  let cells = await column(table, slackNew);
  assert.deepEqual(cells.map((cell) => cell.text), ['-0.090', '-0.080', '0.400', '-']);
  await page.click(`${table} th >> nth=${slackNew} >> button`);
  assert.equal(await page.getAttribute(`${table} th >> nth=${slackNew}`, 'aria-sort'),
               'descending');
  cells = await column(table, slackNew);
  assert.deepEqual(cells.map((cell) => cell.text), ['0.400', '-0.080', '-0.090', '-']);

  // Text columns by their text; a status by its rank, newly failing first.
  await page.click(`${table} th >> nth=1 >> button`);
  const names = (await column(table, 1)).map((cell) => cell.text);
  assert.deepEqual(names, [...names].sort());
  await page.click(`${table} th >> nth=0 >> button`);
  assert.deepEqual((await column(table, 0)).map((cell) => cell.text),
                   ['NEWLY FAILING', 'failing', 'only in OLD', 'only in NEW']);
  assert.equal(await page.locator(`${table} th[aria-sort]`).count(), 1);
});

test('worse is red, better green, and each says so in words', async () => {
  const changes = await page.$$eval('td.chg', (cells) => cells.map((cell) => ({
    kind: ['worse', 'better'].find((kind) => cell.classList.contains(kind)) || '',
    word: (cell.querySelector('.tag') || { textContent: '' }).textContent,
    colour: getComputedStyle(cell).color,
  })));
  assert.ok(changes.some((c) => c.kind === 'worse') && changes.some((c) => c.kind === 'better'));
  for (const change of changes) {
    assert.equal(change.word, change.kind);
    if (change.kind === 'worse')
      assert.equal(change.colour, 'rgb(198, 40, 40)');
    if (change.kind === 'better')
      assert.equal(change.colour, 'rgb(27, 122, 58)');
  }
  // Outside the totals (where fewer errors are better) every change is of a slack: a drop is
  // worse.
  const slacks = await page.$$eval(':is(#constraints, #clock-pairs, #paths) td.chg[data-v]',
    (cells) => cells.map((cell) => [Number(cell.getAttribute('data-v')), cell.className]));
  assert.ok(slacks.length > 0);
  for (const [value, className] of slacks)
    assert.equal(className, value < 0 ? 'num chg worse' : value > 0 ? 'num chg better' : 'num chg');
  await page.screenshot({ path: path.join(buildDir, 'compare-view.png'), fullPage: true });
});

test('names holding markup are shown as text', async () => {
  const name = 'TS_<img src=x onerror="window.hit=1"><script>window.hit=2</script>&amp;';
  const xml = (slack) => '<?xml version="1.0" encoding="UTF-8"?><olReport>' +
    '<olHead><olDesign>&lt;b&gt;d.ncd</olDesign></olHead>' +
    '<olConstHead><olConstName>' + name.replace(/&/g, '&amp;').replace(/</g, '&lt;') +
    '</olConstName><olErrCntSetup>1</olErrCntSetup></olConstHead><olPathRpt><olConstPath>' +
    `<olSlack>${slack}</olSlack><olSrc>u/&lt;i&gt;q</olSrc><olDest>u/d</olDest>` +
    '</olConstPath></olPathRpt></olReport>';
  fs.writeFileSync(path.join(workDir, 'a.xml'), xml('0.1'));
  fs.writeFileSync(path.join(workDir, 'b.xml'), xml('-0.1'));
  await openPage('markup.html', path.join(workDir, 'a.xml'), path.join(workDir, 'b.xml'));
  assert.equal(await page.textContent('#constraints td.name'), name);
  assert.equal(await page.textContent('#paths td.name'), 'u/<i>q');
  assert.equal(await page.textContent('#reports tbody tr:nth-child(2) td'), '<b>d.ncd');
  assert.equal(await page.locator('main td img, main td script, main td i, main td b').count(), 0);
  assert.equal(await page.evaluate(() => window.hit), undefined);
  await openPage('compare.html', oldXml, newXml);
});

test('a long table shows its first rows, sorts all of them, and shows the rest on request',
     async () => {
  // 250 constraints, the last with the lowest slack: at first among the rows not shown.
  let body = '';
  for (let i = 0; i < 250; i++) {
    body += `<olConstHead><olConstName>TS_${i}</olConstName><olErrCntSetup>0</olErrCntSetup>` +
      `</olConstHead><olPathRpt><olConstPath><olSlack>${(250 - i) / 100}</olSlack>` +
      '<olSrc>u/a</olSrc><olDest>u/b</olDest></olConstPath></olPathRpt>';
  }
  const report = path.join(workDir, 'long.xml');
  fs.writeFileSync(report, `<olReport>${body}</olReport>`);
  await openPage('long.html', report, report);
  const table = '#constraints table';
  const shown = () => page.$$eval(`${table} tbody tr`, (rows) =>
    rows.filter((row) => row.offsetParent !== null).map((row) => row.cells[1].textContent));
  assert.equal((await shown()).length, 200);
  assert.equal(await page.textContent('#constraints .more button'), 'Show all 250');

  await page.click(`${table} th >> nth=4 >> button`);
  const sorted = await shown();
  assert.equal(sorted.length, 200);
  assert.deepEqual(sorted.slice(0, 2), ['TS_249', 'TS_248']);

  await page.click('#constraints .more button');
  const all = await shown();
  assert.equal(all.length, 250);
  assert.deepEqual(all.slice(-2), ['TS_1', 'TS_0']);
  assert.equal(await page.locator('#constraints .more').count(), 0);
  await openPage('compare.html', oldXml, newXml);
});

test('nothing is requested and nothing is logged as an error', async () => {
  assert.deepEqual(consoleErrors, []);
  assert.deepEqual(requests.filter((url) => !url.startsWith('file://' + workDir + '/')), []);
  assert.ok(requests.length >= 1);
});
