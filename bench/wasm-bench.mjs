// The WebAssembly package against the JavaScript peers and the native library, in one Node
// process (the native figures from the package tests' native program, run once beside it):
//   node bench/wasm-bench.mjs            after the wasm workflow, the default build's
//                                        schedconv_oracle and `npm ci` in web/dev
// Prints each figure (the fastest of seven rounds) and the ratios the package is held to: next 100 runs at least 50 times
// faster than croner and cron-parser and at most 3 times the native library's time; a text
// read and written at least 5 times faster than cronstrue's description of the cron line; the
// module and glue at most 200 KB gzipped; the zone data read per zone.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const packageDir = process.env.SCHEDCONV_PACKAGE ?? path.join(root, 'build/wasm/package');
const oracle = process.env.SCHEDCONV_ORACLE ?? path.join(root, 'build/default/web/schedconv_oracle');
const peers = createRequire(path.join(root, 'web/dev/package.json'));
const { Cron } = peers('croner');
const { CronExpressionParser } = peers('cron-parser');
const cronstrue = peers('cronstrue');
const { init, Schedule } = await import(pathToFileURL(path.join(packageDir, 'index.mjs')).href);
await init();

const TEXT = 'Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin';
const CRON = '*/30 8-16 * * 1-5';
const ZONE = 'Europe/Berlin';
const FROM = Date.parse('2026-03-20T12:00:00Z');

// Microseconds per call of work(i), over about `budget` ms after a warm-up.
function measure(work, budget) {
  let sink = 0;
  for (let i = 0; i < 20; ++i) sink += work(i);
  let n = 4;
  for (;;) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < n; ++i) sink += work(i);
    const elapsed = Number(process.hrtime.bigint() - start) / 1000;
    if (elapsed > budget * 1000) {
      if (sink === 0.5) console.log('');  // keeps the results alive
      return elapsed / n;
    }
    n *= 2;
  }
}

// The native figures, from the package tests' native program.
function nativeFigures() {
  const out = execFileSync(oracle, [], {
    input: `time-next\t${TEXT}\t${FROM / 1000}\t100\t20000\ntime-text\t${TEXT}\t200000\n`,
    encoding: 'utf8',
    env: { ...process.env, TZDIR: path.join(packageDir, 'zoneinfo') },
  });
  const [next, text] = out.trim().split('\n').map((line) => JSON.parse(line).ns / 1000);
  return { 'native next 100 runs': next, 'native text read and written': text };
}

const schedule = Schedule.parse(TEXT);
const work = {
  'schedconv next(from, 100)': (i) => schedule.next(new Date(FROM + i * 60000), 100).length,
  // What the Dates alone cost: JavaScript's Date constructor, a call into the engine's C++.
  '100 new Date(ms) alone': (i) => {
    const dates = [];
    for (let k = 0; k < 100; ++k) dates.push(new Date(FROM + (i + k) * 60000));
    return dates.length;
  },
  'schedconv nextTimes(from, 100)': (i) => schedule.nextTimes(new Date(FROM + i * 60000), 100).length,
  'croner nextRuns(100)': (i) => new Cron(CRON, { timezone: ZONE }).nextRuns(100, new Date(FROM + i * 60000)).length,
  'cron-parser 100 next()': (i) => {
    const expression = CronExpressionParser.parse(CRON, { tz: ZONE, currentDate: new Date(FROM + i * 60000) });
    let last = 0;
    for (let k = 0; k < 100; ++k) last = expression.next().getTime();
    return last;
  },
  'schedconv Schedule.parse(text).text': () => Schedule.parse(TEXT).text.length,
  'cronstrue toString(cron)': () => cronstrue.toString(CRON).length,
};
// Rounds that take every figure in turn, each figure the fastest of its rounds: a machine
// whose load changes during the run slows the figures of one round alike.
const figures = {};
for (let round = 0; round < 7; ++round) {
  const taken = { ...nativeFigures() };
  for (const [name, fn] of Object.entries(work)) taken[name] = measure(fn, 100);
  for (const [name, us] of Object.entries(taken)) figures[name] = Math.min(figures[name] ?? Infinity, us);
}

for (const [name, us] of Object.entries(figures)) console.log(`${name.padEnd(40)} ${us.toFixed(2)} us`);

const next = figures['schedconv next(from, 100)'];
const ratios = [
  ['croner / schedconv, next 100', figures['croner nextRuns(100)'] / next, '>= 50'],
  ['cron-parser / schedconv, next 100', figures['cron-parser 100 next()'] / next, '>= 50'],
  ['schedconv / native, next 100', next / figures['native next 100 runs'], '<= 3'],
  ['schedconv / native, next 100 as numbers', figures['schedconv nextTimes(from, 100)'] / figures['native next 100 runs'], '<= 3'],
  ['cronstrue / schedconv, text', figures['cronstrue toString(cron)'] / figures['schedconv Schedule.parse(text).text'], '>= 5'],
  ['schedconv / native, text', figures['schedconv Schedule.parse(text).text'] / figures['native text read and written'], ''],
];
console.log('');
for (const [name, ratio, target] of ratios) console.log(`${name.padEnd(40)} ${ratio.toFixed(1)}x ${target ? `(target ${target})` : ''}`);

const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(packageDir, file)), { level: 9 }).length;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const zoneDir = path.join(packageDir, 'zoneinfo');
const zones = fs.readFileSync(path.join(zoneDir, 'tzdata.zi'), 'utf8').split('\n')
  .filter((line) => line.startsWith('Z ')).map((line) => line.split(/\s+/)[1]);
const zoneSizes = zones.map((zone) => fs.statSync(path.join(zoneDir, zone)).size).sort((a, b) => a - b);
console.log('');
console.log(`${'module + ESM glue, gzipped'.padEnd(40)} ${kb(gz('schedconv.wasm') + gz('index.mjs'))} (target <= 200 KB; wasm ${kb(gz('schedconv.wasm'))}, glue ${kb(gz('index.mjs'))})`);
console.log(`${'module + CommonJS glue, gzipped'.padEnd(40)} ${kb(gz('schedconv.wasm') + gz('index.cjs'))}`);
console.log(`${'zone data per zone'.padEnd(40)} ${kb(fs.statSync(path.join(zoneDir, ZONE)).size)} (${ZONE}), median ${kb(zoneSizes[zoneSizes.length >> 1])}, largest ${kb(zoneSizes[zoneSizes.length - 1])} of ${zones.length} zones`);
console.log(`${'zone names (tzdata.zi, read once)'.padEnd(40)} ${kb(fs.statSync(path.join(zoneDir, 'tzdata.zi')).size)}, ${kb(gz('zoneinfo/tzdata.zi'))} gzipped`);
