// The HTML view of qv-report in a real headless Chromium: the page shows the report text exactly,
// its outline, index, messages, names and advice work, and it makes no request of any kind.
//
// Environment: QV_CLI (the qv-report program), QV_SOURCE_DIR, QV_BUILD_DIR (the screenshot goes
// there), CHROMIUM (optional, the browser to drive). Exits 77 (skipped) when the browser or the
// npm packages are missing.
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

const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-html-'));
const reportXml = path.join(sourceDir, 'examples', 'demo-report.xml');

function run(format, xml) {
  return execFileSync(cli, ['--format', format, xml], { maxBuffer: 256 << 20 });
}

// The sink calls of the report, to compare the page with.
function events(xml) {
  return run('events', xml).toString('utf8').trim().split('\n').map((line) => JSON.parse(line));
}

let browser, page;
const consoleErrors = [];
const requests = [];
let sinkCalls;

async function openPage(xml, name) {
  const file = path.join(workDir, name);
  fs.writeFileSync(file, run('html', xml));
  await page.goto('file://' + file);
  await page.waitForSelector('html[data-ready]');
  return file;
}

// Scrolls the report pane from top to bottom and back, a half screen at a time, so that every
// chunk comes near the view once and gets its links as elements.
function scrollThrough() {
  return page.evaluate(async () => {
    const pane = document.getElementById('pane');
    const settle = () => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0))));
    for (let y = 0; y <= pane.scrollHeight; y += pane.clientHeight / 2) {
      pane.scrollTop = y;
      await settle();
    }
    pane.scrollTop = 0;
    await settle();
  });
}

// The links shown as elements, in page order: [kind, text].
function shownLinks() {
  return page.$$eval('#report a[data-k]', (list) =>
    list.map((a) => [a.getAttribute('data-k'), a.textContent]));
}

const inView = (selector) => inReportPane(page, selector);

before(async () => {
  sinkCalls = events(reportXml);
  browser = await launchBrowser();
  // Every request is recorded; only the page file itself may load, anything else is refused.
  const viewport = { width: 1440, height: 900 };
  page = await newGuardedPage(browser, viewport, workDir, requests, consoleErrors);
  await openPage(reportXml, 'demo.html');
});

after(async () => {
  if (browser)
    await browser.close();
  fs.rmSync(workDir, { recursive: true, force: true });
});

test('the text pane holds the plain report exactly', async () => {
  const shown = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#report .c'), (chunk) => chunk.textContent).join(''));
  assert.equal(shown, run('text', reportXml).toString('utf8'));
});

test('links become elements near the view, each over its own text', async () => {
  const links = sinkCalls.filter((call) => call.call === 'AddLink')
    .map((call) => [call.target, call.text]);
  // Only the chunks near the first screen have their links as elements at first.
  const early = (await shownLinks()).length;
  assert.ok(early > 0 && early < links.length, `${early} of ${links.length} links at first`);
  await scrollThrough();
  assert.deepEqual(await shownLinks(), links);
  // The text stays as it was.
  const shown = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#report .c'), (chunk) => chunk.textContent).join(''));
  assert.equal(shown, run('text', reportXml).toString('utf8'));
});

test('without visibility events, links come from an intersection observer', async () => {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await context.addInitScript(() => { delete window.ContentVisibilityAutoStateChangeEvent; });
  const other = await context.newPage();
  const failures = [];
  other.on('pageerror', (error) => failures.push(error.message));
  const file = path.join(workDir, 'fallback.html');
  fs.writeFileSync(file, run('html', reportXml));
  await other.goto('file://' + file);
  await other.waitForSelector('html[data-ready]');
  assert.equal(await other.evaluate(() => window.qvNear.supported), false);
  await other.waitForSelector('#report a[data-k]', { timeout: 10000 });
  const saved = page;
  page = other;
  try {
    await scrollThrough();
    assert.deepEqual(await shownLinks(), sinkCalls.filter((call) => call.call === 'AddLink')
      .map((call) => [call.target, call.text]));
  } finally {
    page = saved;
    await context.close();
  }
  assert.deepEqual(failures, []);
});

test('the outline nests the subtopics and marks the failing ones', async () => {
  const subtopics = sinkCalls.filter((call) => call.call === 'BeginSubtopic');
  const outline = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#outline li'), (item) => ({
      title: item.querySelector(':scope > a').textContent,
      level: Number(item.className.match(/l(\d)/)[1]),
      failing: item.classList.contains('fail'),
      depth: (() => { let d = 0; for (let e = item.parentElement; e.id !== 'outline'; e = e.parentElement) if (e.tagName === 'UL') d++; return d; })(),
    })));
  assert.deepEqual(outline.map((item) => [item.title, item.level, item.failing]),
                   subtopics.map((call) => [call.title, call.level, call.flag]));
  // Every constraint sits inside "Timing Constraints", every path group inside its constraint.
  for (const item of outline.filter((entry) => entry.title === 'Setup Paths'))
    assert.equal(item.depth, 2);
  assert.equal(outline.find((entry) => entry.title.startsWith('TS_beam_out')).depth, 1);

  // Clicking each entry brings its place into view.
  const count = outline.length;
  for (let i = 0; i < count; i++) {
    await page.click('.tabs button[data-tab=outline]');
    const target = await page.evaluate((i) => {
      const link = document.querySelectorAll('#outline a')[i];
      link.click();
      return link.getAttribute('href');
    }, i);
    assert.ok(await inView(target), `outline entry ${i} (${target}) is in view`);
  }
});

test('the index lists every entry, filters, and scrolls to its place', async () => {
  await page.click('.tabs button[data-tab=index]');
  const indexCalls = sinkCalls.filter((call) => call.call === 'AddIndex');
  const items = await page.$$eval('#index-list li', (list) =>
    list.map((item) => [item.textContent, item.classList.contains('f')]));
  assert.deepEqual(items, indexCalls.map((call) => [call.text, call.flag]));

  await page.fill('#filter', 'GLOW');
  await page.waitForFunction(() =>
    Array.from(document.querySelectorAll('#index-list li')).some((item) => item.hidden));
  const visible = await page.$$eval('#index-list li:not([hidden])', (list) =>
    list.map((item) => item.textContent));
  assert.deepEqual(visible, indexCalls.map((call) => call.text)
    .filter((text) => text.toLowerCase().includes('glow')));

  const last = await page.$$eval('#index-list li:not([hidden]) a', (links) => {
    links[links.length - 1].click();
    return links[links.length - 1].getAttribute('href');
  });
  assert.ok(await inView(last));
  await page.fill('#filter', '');
  await page.waitForFunction(() => !document.querySelector('#index-list li[hidden]'));
});

test('messages are counted by kind and lead to their place', async () => {
  await page.click('.tabs button[data-tab=messages]');
  const messageCalls = sinkCalls.filter((call) => call.call === 'AddMessageIndex');
  const warnings = messageCalls.filter((call) => call.type === 1).length;
  const infos = messageCalls.filter((call) => call.type === 7).length;
  assert.equal(await page.textContent('#message-counts'),
               `${warnings} warnings${infos} information`);
  assert.equal(await page.textContent('#n-messages'), String(messageCalls.length));
  const texts = await page.$$eval('#message-list a', (links) =>
    links.map((link) => link.lastChild.textContent));
  assert.deepEqual(texts, messageCalls.map((call) => call.text));
  const lastMessage = await page.$$eval('#message-list a', (links) => {
    links[links.length - 1].click();
    return links[links.length - 1].getAttribute('href');
  });
  assert.ok(await inView(lastMessage));
});

test('clicking a net highlights every occurrence and lists where they are', async () => {
  // A net named by both a net link and the delay tables' net links.
  const links = sinkCalls.filter((call) => call.call === 'AddLink');
  const netOf = (call) => call.target === 'netpath' ? call.text
                        : call.target === 'net' ? call.object : null;
  const counts = new Map();
  for (const call of links) {
    const net = netOf(call);
    if (net !== null)
      counts.set(net, (counts.get(net) || 0) + 1);
  }
  const [net, expected] = [...counts].sort((a, b) => b[1] - a[1])[0];
  assert.ok(expected > 1, 'the demo report names some net more than once');

  await scrollThrough();
  await page.evaluate((net) => {
    const link = Array.from(document.querySelectorAll('#report a[data-k=netpath], #report a[data-k=net]'))
      .find((a) => a.textContent === net);
    link.scrollIntoView({ block: 'center' });
  }, net);
  await page.click(`#report a[data-k=netpath]:text-is("${net}"), #report a[data-k=net]:text-is("${net}")`);
  const lit = await page.$$eval('#report a.hl', (list) => list.map((a) => a.textContent));
  assert.deepEqual(lit, Array(expected).fill(net));
  assert.equal(await page.textContent('#object .name'), net);
  assert.equal(await page.locator('#object-places li').count(), expected);
  assert.match(await page.textContent('#object-places li >> nth=0'), /^line \d+/);
  // Each place names the line the name stands on.
  const lines = run('text', reportXml).toString('utf8').split('\n');
  const places = await page.$$eval('#object-places .ln', (list) =>
    list.map((place) => Number(place.textContent.replace(/\D/g, ''))));
  for (const line of places)
    assert.ok(lines[line - 1].includes(net), `line ${line} names ${net}`);

  // A name that comes near the view later is lit as well: open the page afresh, click the net
  // in its first place, then scroll through.
  await openPage(reportXml, 'demo.html');
  await page.evaluate((net) => {
    const pane = document.getElementById('pane');
    const settle = () => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0))));
    return (async () => {
      for (let y = 0; y <= pane.scrollHeight; y += pane.clientHeight / 2) {
        pane.scrollTop = y;
        await settle();
        const link = Array.from(document.querySelectorAll('#report a[data-k=netpath], #report a[data-k=net]'))
          .find((a) => a.textContent === net);
        if (link) { link.click(); return; }
      }
    })();
  }, net);
  assert.equal(await page.textContent('#object .name'), net);
  assert.equal(await page.locator('#object-places li').count(), expected);
  await scrollThrough();
  assert.deepEqual(await page.$$eval('#report a.hl', (list) => list.map((a) => a.textContent)),
                   Array(expected).fill(net));

  // A bel is another object even with the same text: the highlight follows the clicked kind.
  const bel = links.find((call) => call.target === 'bel');
  await page.click(`#report a[data-k=bel]:text-is("${bel.text}") >> nth=0`);
  const belCount = links.filter((call) => call.target === 'bel' && call.object === bel.object).length;
  assert.equal(await page.locator('#report a.hl').count(), belCount);
  assert.equal(await page.locator('#report a.hl:not([data-k=bel])').count(), 0);

  // Picking a place scrolls to it.
  await page.click('#object-places li >> nth=-1');
  assert.ok(await inView('#report a.cur'));
});

test('every classified path has its advice card beside its listing, worded as --format advice',
     async () => {
  const advice = run('advice', reportXml).toString('utf8');
  const blocks = advice.trim().split('\n\n').map((block) => block.split('\n'));
  const cards = await page.$$eval('#report aside.adv', (list) => list.map((card) => ({
    heading: card.querySelector('.adv-m').textContent,
    sentences: Array.from(card.querySelectorAll('li'), (item) => item.textContent),
    beside: (() => {
      const head = card.parentElement.querySelector(':scope > .lh');
      return !!head && card.getBoundingClientRect().left >= head.getBoundingClientRect().right;
    })(),
  })));
  assert.equal(cards.length, sinkCalls.filter((call) => call.call === 'AddImprovementWizard').length);
  assert.equal(cards.length, blocks.length);
  cards.forEach((card, i) => {
    assert.equal(`Path ${i + 1}: ${card.heading}`, blocks[i][0]);
    assert.deepEqual(card.sentences, blocks[i].filter((line) => line.startsWith('  - '))
      .map((line) => line.slice(4)));
    assert.ok(card.sentences.length > 0);
    assert.ok(card.beside, `card ${i + 1} stands beside its listing`);
  });
});

test('the failing-only switch hides the listings that are not flagged', async () => {
  const visibility = () => page.$$eval('#report .ls', (list) =>
    list.map((listing) => [listing.classList.contains('f'), listing.offsetParent !== null]));
  const before = await visibility();
  assert.ok(before.some(([failing]) => failing) && before.some(([failing]) => !failing));
  assert.ok(before.every(([, shown]) => shown));

  await page.click('label.switch');
  const hidden = await visibility();
  assert.deepEqual(hidden.map(([, shown]) => shown), hidden.map(([failing]) => failing));
  // Text outside the listings stays: every chunk that is not in a listing is still shown.
  assert.ok(await page.$$eval('#report .c:not(.ls .c)', (list) => list.every((c) => c.offsetParent !== null)));
  await page.screenshot({ path: path.join(buildDir, 'html-view-failing.png') });

  await page.click('label.switch');
  assert.ok((await visibility()).every(([, shown]) => shown));
});

test('markup, carriage returns and other scripts show as text, links over them too', async () => {
  const xml = path.join(workDir, 'odd.xml');
  // Names outside the basic plane take two UTF-16 units: the links after them must still fall
  // on their own text.
  fs.writeFileSync(xml, '<?xml version="1.0" encoding="UTF-8"?><olReport>' +
    '<olHead><olDesign>odd.ncd</olDesign></olHead>' +
    '<olPathRptBanner>a &lt;b&gt; &amp;amp; "q" \u00e9\u4e2d\u{1d11e}&#13;\n&lt;/div&gt;&lt;script&gt;x()&lt;/script&gt;\n</olPathRptBanner>' +
    '<olWarn>WARNING:x - &lt;img src=x&gt;</olWarn>' +
    '<olNetRpt><olDelNet><olNet>\u{1d11e}\u00e9&lt;n&amp;t</olNet><olDel>0.5</olDel></olDelNet>' +
    '<olDelNet><olNet>b\u{1f600}</olNet><olDel>0.7</olDel></olDelNet></olNetRpt></olReport>');
  await openPage(xml, 'odd.html');
  const shown = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#report .c'), (chunk) => chunk.textContent).join(''));
  assert.equal(shown, run('text', xml).toString('utf8'));
  assert.ok(shown.includes('\r\n'));
  assert.equal(await page.locator('#report script, #report img').count(), 0);
  await scrollThrough();
  const links = events(xml).filter((call) => call.call === 'AddLink');
  assert.equal(links.length, 3);
  assert.deepEqual(await shownLinks(), links.map((call) => [call.target, call.text]));

  // A page cut short, without its script, still shows the text it has.
  const whole = run('html', reportXml);
  const cut = path.join(workDir, 'cut.html');
  fs.writeFileSync(cut, whole.subarray(0, whole.indexOf('</main>') - 200));
  await page.goto('file://' + cut);
  await page.waitForLoadState('domcontentloaded');
  assert.ok(await page.evaluate(() => document.getElementById('report').offsetHeight > 1000));
  await openPage(reportXml, 'demo.html');
});

test('nothing is requested and nothing is logged as an error; the screenshot is saved', async () => {
  await page.click('.tabs button[data-tab=outline]');
  await page.evaluate(() => document.querySelector('#report .ls.f').scrollIntoView());
  // Its names become links once the browser has laid it out, a frame or two later.
  await page.waitForSelector('#report .ls.f a[data-k=netpath]');
  await page.evaluate(() => document.querySelector('#report .ls.f a[data-k=netpath]').click());
  await page.click('.tabs button[data-tab=outline]');
  await page.screenshot({ path: path.join(buildDir, 'html-view.png') });
  assert.deepEqual(consoleErrors, []);
  const foreign = requests.filter((url) => !url.startsWith('file://' + workDir + '/'));
  assert.deepEqual(foreign, []);
  assert.ok(requests.length >= 1);
});
