// A large report in the HTML view: about 20 MB of text must open in headless Chromium within a
// bound and then answer a click at once. The bound is generous (the machines that run the tests
// are shared and often busy) so that a slip back to a page that lays out all its text while it
// loads, which takes several times as long, shows.
//
// Environment: QV_CLI, QV_SOURCE_DIR, QV_BUILD_DIR (the generated report is kept there),
// CHROMIUM (optional), QV_LARGE_PAGE_MS (the bound, default 15000). Exits 77 (skipped) when the
// browser, python3 or the npm packages are missing.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');

const { skip, cli, sourceDir, buildDir, launchBrowser } = require('./environment');
const boundMs = Number(process.env.QV_LARGE_PAGE_MS || 15000);

// The generated report is the same for the same seed and size: keep it between runs.
const xml = path.join(buildDir, 'browser-large-report.xml');
const html = path.join(buildDir, 'browser-large-report.html');
let textLength = 0;
let browser, page;
const errors = [];

before(async () => {
  if (!fs.existsSync(xml)) {
    try {
      execFileSync('python3', [path.join(sourceDir, 'bench', 'gen_report.py'), '23M', xml + '.part']);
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

// True when the element's top is inside the visible part of the report pane.
function inView(selector) {
  return page.evaluate((selector) => {
    const pane = document.getElementById('pane').getBoundingClientRect();
    const box = document.querySelector(selector).getBoundingClientRect();
    return box.top >= pane.top - 1 && box.top < pane.bottom;
  }, selector);
}

// Resolves after the browser has painted twice: what the reader sees is on the screen.
function painted() {
  return page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test('about 20 MB of text opens within the bound and stays responsive', async () => {
  assert.ok(textLength > 19e6, `the report has ${textLength} characters of text`);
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
