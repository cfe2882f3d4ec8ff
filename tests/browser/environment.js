// What every browser test starts with: the programs and folders it is given, the browser it
// drives, and the skip (exit 77) when the browser or the npm packages are missing.
//
// Environment: QV_CLI (the qv-report program), QV_SOURCE_DIR, QV_BUILD_DIR, CHROMIUM (optional,
// the browser to drive).
'use strict';

const fs = require('node:fs');

const SKIPPED = 77;

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIPPED);
}

const cli = process.env.QV_CLI;
const sourceDir = process.env.QV_SOURCE_DIR;
const buildDir = process.env.QV_BUILD_DIR;
if (!cli || !sourceDir || !buildDir) {
  console.error('QV_CLI, QV_SOURCE_DIR and QV_BUILD_DIR must be set');
  process.exit(1);
}
const browserPath = [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'].find(
  (candidate) => candidate && fs.existsSync(candidate));
if (!browserPath)
  skip('no chromium found (apt-get install chromium, or set CHROMIUM)');
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (error) {
  skip(`playwright-core is not installed (run npm ci in ${__dirname})`);
}

// Headless, without a sandbox (tests run as root in containers) and without anything that could
// reach the network on its own.
function launchBrowser() {
  return chromium.launch({
    executablePath: browserPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
  });
}

// A page of a new context of `viewport` that may load files under `workDir` and nothing else:
// every request goes into `requests`, and console errors and uncaught exceptions into
// `consoleErrors`, for the tests to check that there are none.
async function newGuardedPage(browser, viewport, workDir, requests, consoleErrors) {
  const context = await browser.newContext({ viewport });
  await context.route('**/*', (route) => {
    const url = route.request().url();
    requests.push(url);
    return url.startsWith('file://' + workDir + '/') ? route.continue() : route.abort();
  });
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error')
      consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(error.message));
  return page;
}

// True when the top of the element `selector` lies in the visible part of the page's report pane.
function inReportPane(page, selector) {
  return page.evaluate((selector) => {
    const pane = document.getElementById('pane').getBoundingClientRect();
    const box = document.querySelector(selector).getBoundingClientRect();
    return box.top >= pane.top - 1 && box.top < pane.bottom;
  }, selector);
}

module.exports = { skip, cli, sourceDir, buildDir, launchBrowser, newGuardedPage, inReportPane };
