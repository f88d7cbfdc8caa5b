// The page in a real browser (Chromium, headless, found on PATH or in CHROMIUM), under several
// emulated zones: what it shows is compared with the package's answers in this process.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { devModules, loadPackage, siteDir } from './helpers.mjs';

const puppeteer = createRequire(path.join(devModules, '..', 'package.json'))('puppeteer-core');
const { Schedule, importRules } = await loadPackage();

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium on PATH; install it (Debian: chromium) or set CHROMIUM');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm' };
let server;
let origin;
let browser;
let profile;

before(async () => {
  server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const file = path.join(siteDir, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'schedconv-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A page in the zone, with every request and error it makes recorded.
async function open(zone, query) {
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.emulateTimezone(zone);
  await page.goto(`${origin}/?${new URLSearchParams(query)}`);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
  return { page, requests, errors };
}

// The controls are found by their accessible names, as a screen reader user finds them.
const TEXT_FIELD = '::-p-aria(Schedule text)';
const RUNS_LIST = '::-p-aria(Next runs[role="list"])';
const ALERT = '::-p-aria([role="alert"])';

async function typeText(page, text) {
  await page.$eval(TEXT_FIELD, (input) => { input.value = ''; });
  await page.type(TEXT_FIELD, text);
}

async function runsShown(page) {
  const list = await page.$(RUNS_LIST);
  return list.$$eval('time', (times) => times.map((t) => t.getAttribute('datetime')));
}
const iso = (dates) => dates.map((d) => d.toISOString());

const ZONES = ['Europe/Berlin', 'America/New_York', 'Australia/Lord_Howe', 'UTC'];
const FROM = '2026-03-27T09:00:00.000Z';

test('runs shown as the package finds them, in the schedule\'s zone and in local time', async () => {
  const texts = ['Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin',
    'Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30', 'Every 1 hour(s), all week, 01:00 - 04:00',
    'Every 45 minute(s), Fri - Tue, 22:30 - 02:15, Australia/Lord_Howe'];
  for (const zone of ZONES) {
    const { page, requests, errors } = await open(zone, { s: texts[0], from: FROM, count: '12' });
    for (const text of texts) {
      await typeText(page, text);
      // A local-time schedule runs in the page's zone: as the same schedule in that zone.
      const expected = Schedule.parse(/GMT|\//.test(text) ? text : `${text}, ${zone}`);
      assert.deepEqual(await runsShown(page), iso(expected.next(new Date(FROM), 12)), `${text} in ${zone}`);
      const status = await page.$eval(ALERT, (e) => e.textContent);
      assert.ok(status.includes(`Canonical text: ${Schedule.parse(text).text}`), status);
    }
    assert.deepEqual(errors, []);
    // Only this site (and the browser's own data: images of its date fields); zones one by one.
    assert.ok(requests.every((url) => url.startsWith(`${origin}/`) || url.startsWith('data:')), requests.join('\n'));
    const zones = requests.filter((url) => url.includes('/zoneinfo/')).map((url) => url.split('/zoneinfo/')[1]);
    assert.ok(zones.length < 6 && zones.includes('Europe/Berlin'), zones.join(' '));
    await page.close();
  }
});

test('a refused text is marked, with the library\'s reason, for screen readers too', async () => {
  const { page } = await open('Europe/Berlin', { from: FROM });
  const cases = ['Every 5 minutes, Mon - Fri, all day', 'Every 5 minute(s), Mon-Fri, all day',
    'Every 5 minute(s), Mon - Fri, all day, Europe/Nowhere', 'Every 5 minute(s)'];
  for (const text of cases) {
    await typeText(page, text);
    let error;
    try { Schedule.parse(text); } catch (e) { error = e; }
    const shown = await page.$eval(ALERT, (e) => ({ reason: e.querySelector('.reason')?.textContent,
      mark: e.querySelector('mark')?.textContent }));
    assert.equal(shown.reason, `Refused (${error.check}): ${error.message}`);
    assert.equal(shown.mark, error.length > 0 ? text.slice(error.offset, error.offset + error.length) : '\u2038');
    assert.deepEqual(await runsShown(page), []);
  }
  await page.close();
});

test('the week picture says in words what it shades, across a change of the clock', async () => {
  const cases = [
    ['Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin', 'America/New_York', 'schedule',
      ['Monday 2026-03-23: open 08:00 to 17:00; 18 runs, first 08:00, last 16:30', 'Saturday 2026-03-28: closed; 0 runs']],
    ['Every 1 hour(s), all week, 01:00 - 04:00, Europe/Berlin', 'UTC', 'schedule',
      ['Sunday 2026-03-29: open 01:00 to 02:00, 03:00 to 04:00; 2 runs, first 01:00, last 03:00',
        'the clock goes from 02:00 to 03:00']],
    ['Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin', 'America/New_York', 'viewer',
      ['Monday 2026-03-23: open 03:00 to 12:00; 18 runs, first 03:00, last 11:30']],
  ];
  for (const [text, zone, view, parts] of cases) {
    const { page } = await open(zone, { s: text, from: '2026-03-26T12:00:00.000Z', view });
    const alt = await page.$eval('#week svg', (svg) => ({ role: svg.getAttribute('role'), desc: svg.querySelector('desc').textContent }));
    assert.equal(alt.role, 'img');
    for (const part of parts) assert.ok(alt.desc.includes(part), `${text} (${view}, ${zone}): ${alt.desc}`);
    await page.close();
  }
});

test('export and import panes show the package\'s rules and reasons', async () => {
  const text = 'Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin';
  const { page } = await open('Europe/Berlin', { s: text, from: FROM });
  for (const format of ['cron', 'systemd', 'rrule']) {
    const expected = Schedule.parse(text).export(format, new Date(FROM));
    assert.equal(await page.$eval(`#export-${format} pre`, (e) => e.textContent), expected.rules.join('\n'));
    assert.match(await page.$eval(`#export-${format} .exact`, (e) => e.textContent), expected.exact ? /^Exact/ : /^Not exact/);
  }
  const imports = [
    [['CRON_TZ=America/New_York', '*/15 9-17 * * 1-5'], 'cron'],
    [['Mon..Fri *-*-* 08..16:00,30:00 Europe/Berlin'], 'systemd'],
    [['0 8 1 * *'], 'cron'],
  ];
  for (const [rules, format] of imports) {
    await page.$eval('::-p-aria(Rules, one a line)', (e, value) => { e.value = value; }, rules.join('\n'));
    await page.select('#import-format', format);
    await page.click('::-p-aria(Import[role="button"])');
    const shown = await page.$eval('#import-result', (e) => e.textContent);
    try {
      const imported = importRules(rules, format, { from: new Date(FROM) });
      assert.ok(shown.includes(`Imported: ${imported.schedule.text}`), shown);
    } catch (e) {
      assert.ok(shown.includes(e.message), shown);
    }
  }
  // An imported schedule becomes the page's schedule.
  await page.$eval('::-p-aria(Rules, one a line)', (e, value) => { e.value = value; }, imports[0][0].join('\n'));
  await page.select('#import-format', 'cron');
  await page.click('::-p-aria(Import[role="button"])');
  await page.click('::-p-aria(Use this schedule[role="button"])');
  const imported = importRules(imports[0][0], 'cron', { from: new Date(FROM) }).schedule;
  assert.equal(await page.$eval(TEXT_FIELD, (e) => e.value), imported.text);
  assert.deepEqual(await runsShown(page), iso(imported.next(new Date(FROM), 10)));
  await page.close();
});

test('the URL holds the state, the editor writes the text, the zone picker completes', async () => {
  const { page } = await open('America/New_York', { from: FROM, count: '5' });
  const text = 'Every 20 minute(s), Sat - Sun, 10:00 - 12:00, Asia/Tokyo';
  await typeText(page, text);
  const link = page.url();
  assert.equal(new URL(link).searchParams.get('s'), text);
  const shown = await runsShown(page);
  assert.deepEqual(shown, iso(Schedule.parse(text).next(new Date(FROM), 5)));
  const again = await browser.newPage();
  await again.emulateTimezone('Australia/Lord_Howe');
  await again.goto(link);
  await again.waitForSelector('body[data-ready="1"]');
  assert.equal(await again.$eval(TEXT_FIELD, (e) => e.value), text);
  assert.deepEqual(await runsShown(again), shown);
  await again.close();

  await page.$eval('::-p-aria(Interval (minutes))', (e) => { e.value = '90'; });
  await page.select('#start-day', '2');
  await page.select('#end-day', '6');
  await page.$eval('#start-time', (e) => { e.value = '08:00'; });
  await page.$eval('#end-time', (e) => { e.value = '17:00'; });
  await page.click('input[name="zone-kind"][value="gmt"]');
  await page.$eval('::-p-aria(Minutes east of GMT)', (e) => { e.value = '60'; });
  await page.click('::-p-aria(Write the text[role="button"])');
  await page.waitForFunction(() => document.getElementById('text').value.includes('GMT+01:00'));
  assert.equal(await page.$eval('#text', (e) => e.value), 'Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+01:00');
  const options = await page.$$eval('#zone-names option', (o) => o.map((e) => e.value));
  assert.ok(options.includes('Europe/Berlin') && options.includes('Australia/Lord_Howe'));
  await page.close();
});

test('narrow and wide, and reachable from the keyboard', async () => {
  const { page } = await open('UTC', { from: FROM });
  for (const width of [360, 1400]) {
    await page.setViewport({ width, height: 900 });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(overflow <= 0, `the page is wider than ${width} px by ${overflow}`);
  }
  await page.focus('body');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text');
  const unlabelled = await page.$$eval('input, select, textarea', (fields) => fields.filter((f) => !f.labels?.length && !f.getAttribute('aria-label')).map((f) => f.id));
  assert.deepEqual(unlabelled, []);
  await page.close();
});
