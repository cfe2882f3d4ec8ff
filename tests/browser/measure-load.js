// node tests/browser/measure-load.js PAGE.html [RUNS]: how long headless Chromium takes to open
// a page written by `qv-report --format html`, from navigation until the page's script has built
// the navigation (the page marks <html data-ready>). Prints one line per run and the median.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

async function main() {
  const file = path.resolve(process.argv[2] || '');
  const runs = Number(process.argv[3] || 3);
  if (!process.argv[2] || !fs.existsSync(file)) {
    console.error('usage: node measure-load.js PAGE.html [RUNS]');
    process.exit(2);
  }
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  const browser = await chromium.launch({ executablePath, args: ['--no-sandbox', '--disable-gpu'] });
  const times = [];
  for (let run = 0; run < runs; run++) {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const start = Date.now();
    await page.goto('file://' + file, { waitUntil: 'commit' });
    await page.waitForSelector('html[data-ready]', { timeout: 120000 });
    const ready = Date.now() - start;
    // The page must also answer: a click on the failing-only switch and back.
    const toggle = Date.now();
    await page.click('label.switch');
    await page.click('label.switch');
    const toggled = Date.now() - toggle;
    times.push(ready);
    console.log(`run ${run + 1}: ready after ${ready} ms (script at ${await page.getAttribute('html', 'data-ready')} ms of page time), failing-only switch on and off in ${toggled} ms${errors.length ? ', errors: ' + errors.join('; ') : ''}`);
    await page.close();
  }
  await browser.close();
  times.sort((a, b) => a - b);
  console.log(`median ${times[Math.floor(times.length / 2)]} ms for ${(fs.statSync(file).size / 1048576).toFixed(1)} MiB of HTML`);
}

main().catch((error) => { console.error(error); process.exit(1); });
