// node tests/browser/measure-load.js PAGE.html [RUNS]: how long headless Chromium takes to open
// a page written by `qv-report --format html`, from navigation until the page's script has built
// the navigation (the page marks <html data-ready>) and the browser has painted the result.
// Prints one line per run (with the time the failing-only switch takes, on and off, measured in
// the page up to the next frame) and the median. Report the machine's load (uptime) with it.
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
    await page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const ready = Date.now() - start;
    // The page must also answer: the failing-only switch on and back off.
    const toggled = await page.evaluate(async () => {
      const times = [];
      for (let i = 0; i < 2; i++) {
        const t0 = performance.now();
        document.getElementById('failing-only').click();
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        times.push(Math.round(performance.now() - t0));
      }
      return times.join(' + ');
    });
    times.push(ready);
    console.log(`run ${run + 1}: usable after ${ready} ms (script done at ${await page.getAttribute('html', 'data-ready')} ms of page time), failing-only switch on and off in ${toggled} ms${errors.length ? ', errors: ' + errors.join('; ') : ''}`);
    await page.close();
  }
  await browser.close();
  times.sort((a, b) => a - b);
  console.log(`median ${times[Math.floor(times.length / 2)]} ms for ${(fs.statSync(file).size / 1048576).toFixed(1)} MiB of HTML`);
}

main().catch((error) => { console.error(error); process.exit(1); });
