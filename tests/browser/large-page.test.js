// A large report in the HTML view: a generated report listing 10,000 paths, a page of about 40 MB
// (most of it the report's text), must open in headless Chromium within a bound and then answer
// at once: a click on a name, the failing-only switch, and the dashboard, whose paths table sorts
// all 10,000 rows within a fifth of a second. The bounds are generous (the machines that run the
// tests are shared and often busy) so that a slip back to a page that lays out all its text while
// it loads, which takes several times as long, shows.
//
// Environment: QV_CLI, QV_SOURCE_DIR, QV_BUILD_DIR (the generated report is kept there),
// CHROMIUM (optional), QV_LARGE_PAGE_MS (the bound for opening, default 15000), QV_LARGE_SORT_MS
// (the bound for sorting the paths table, default 200). Exits 77 (skipped) when the browser,
// python3 or the npm packages are missing.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');

const { skip, cli, sourceDir, buildDir, launchBrowser, inReportPane } = require('./environment');
const boundMs = Number(process.env.QV_LARGE_PAGE_MS || 15000);
const sortBoundMs = Number(process.env.QV_LARGE_SORT_MS || 200);

// The generated report is the same for the same seed and size: keep it between runs.
const size = '34M';
const xml = path.join(buildDir, `browser-large-report-${size}.xml`);
const html = path.join(buildDir, `browser-large-report-${size}.html`);
let textLength = 0;
let browser, page;
const errors = [];

before(async () => {
  if (!fs.existsSync(xml)) {
    try {
      execFileSync('python3', [path.join(sourceDir, 'bench', 'gen_report.py'), size,
                               xml + '.part']);
    } catch (error) {
      skip(`cannot generate the report (python3 missing?): ${error.message}`);
    }
    fs.renameSync(xml + '.part', xml);
  }
  execFileSync(cli, ['--format', 'html', '-o', html, xml]);
  textLength = execFileSync(cli, ['--format', 'text', xml], { maxBuffer: 256 << 20 })
    .toString('utf8').length;
  browser = await launchBrowser();
  page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
});

after(async () => {
  if (browser)
    await browser.close();
});

const inView = (selector) => inReportPane(page, selector);

// Resolves after the browser has painted twice: what the reader sees is on the screen.
function painted() {
  return page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test('10,000 listed paths in 30 MB of text open within the bound and stay responsive', async () => {
  assert.ok(textLength > 28e6, `the report has ${textLength} characters of text`);
  console.log(`# ${(fs.statSync(html).size / 1048576).toFixed(1)} MiB of HTML`);
  const start = Date.now();
  await page.goto('file://' + html, { waitUntil: 'commit' });
  await page.waitForSelector('html[data-ready]', { timeout: boundMs * 4 });
  await painted();
  const openMs = Date.now() - start;
  console.log(`# opened in ${openMs} ms (bound ${boundMs} ms)`);
  assert.ok(openMs < boundMs, `opened in ${openMs} ms`);

  // Every character is in the page, for the browser's own find.
  assert.equal(await page.evaluate(() =>
    Array.from(document.querySelectorAll('#report .c'), (chunk) => chunk.textContent.length)
      .reduce((sum, length) => sum + length, 0)), textLength);
  // Only the chunks near the view have link elements.
  const shown = await page.locator('#report a[data-k]').count();
  assert.ok(shown > 0 && shown < 5000, `${shown} link elements after opening`);

  // The failing-only switch, both ways.
  for (const on of [true, false]) {
    const switchStart = Date.now();
    await page.click('label.switch');
    await painted();
    const switchMs = Date.now() - switchStart;
    console.log(`# failing-only ${on ? 'on' : 'off'} in ${switchMs} ms`);
    assert.ok(switchMs < boundMs / 3, `failing-only ${on ? 'on' : 'off'} took ${switchMs} ms`);
  }

  // Half way down, a net is a link at once and lists all its places.
  await page.evaluate(() => {
    const pane = document.getElementById('pane');
    pane.scrollTop = pane.scrollHeight / 2;
  });
  await page.waitForSelector('#report a[data-k=net], #report a[data-k=netpath]');
  const clickStart = Date.now();
  await page.click('#report a[data-k=netpath] >> nth=0');
  await page.waitForSelector('#object-places li');
  const clickMs = Date.now() - clickStart;
  console.log(`# a net's places listed in ${clickMs} ms`);
  assert.ok(clickMs < boundMs / 3, `listing a net's places took ${clickMs} ms`);
  assert.ok(await page.locator('#report a.hl').count() >= 1);

  // Places far from the view are reached: the last place of the net, and a section near the end
  // through the outline.
  await page.click('#object-places li >> nth=-1');
  assert.ok(await inView('#report a.cur'), 'the last place of the net is in view');
  const section = await page.evaluate(() => {
    const links = document.querySelectorAll('#outline a');
    const link = links[Math.floor(links.length * 0.9)];
    link.click();
    return link.getAttribute('href');
  });
  assert.ok(await inView(section), `outline entry ${section} is in view`);
  assert.deepEqual(errors, []);
});

// Runs action in the page and resolves with the milliseconds until the next frame is painted.
function timeInPage(action) {
  return page.evaluate((action) => {
    const start = performance.now();
    new Function(action)();
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() =>
      resolve(Math.round(performance.now() - start)), 0)));
  }, action);
}

test('the paths table of 10,000 rows sorts and filters at once; the dashboard opens', async () => {
  const listed = Number((await page.textContent('#n-paths')).replace(/,/g, ''));
  assert.ok(listed >= 10000, `${listed} paths listed`);
  await page.click('.views button[data-view=paths]');
  const slacks = () => page.$$eval('#path-rows tr[data-p] .k-value',
                                   (cells) => cells.map((cell) => Number(cell.textContent)));
  for (const order of ['descending', 'ascending']) {
    const ms = await timeInPage("document.querySelector('#path-head th.k-value button').click()");
    console.log(`# ${listed} rows sorted by slack, ${order}, in ${ms} ms ` +
                `(bound ${sortBoundMs} ms)`);
    assert.ok(ms < sortBoundMs, `sorting took ${ms} ms`);
    assert.equal(await page.getAttribute('#path-head th.k-value', 'aria-sort'), order);
    const shown = await slacks();
    assert.ok(shown.length > 10 && shown.length < 100);
    assert.ok(shown.every((v, i) => i === 0 || (order === 'ascending' ? shown[i - 1] <= v
                                                                      : shown[i - 1] >= v)));
  }
  const filterMs = await timeInPage(`const box = document.getElementById('path-filter');
    box.value = 'core_clk';
    box.dispatchEvent(new Event('input'));`);
  await page.waitForFunction(() => !document.getElementById('path-count').textContent
    .startsWith(document.getElementById('n-paths').textContent + ' '));
  console.log(`# filtered in ${filterMs} ms`);
  assert.ok(filterMs < sortBoundMs, `filtering took ${filterMs} ms`);

  const dashMs = await timeInPage(
    "document.querySelector('.views button[data-view=dash]').click()");
  console.log(`# dashboard drawn in ${dashMs} ms`);
  assert.ok(dashMs < boundMs / 3, `drawing the dashboard took ${dashMs} ms`);
  assert.ok(await page.locator('#histogram .bin').count() > 5);
  assert.deepEqual(errors, []);
});
