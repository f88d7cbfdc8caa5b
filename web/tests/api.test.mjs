// The package's interface itself: both module kinds, records, the host's zone, memory held
// flat, and the TypeScript declarations.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { devModules, loadPackage, packageDir, root } from './helpers.mjs';

const esm = await loadPackage();
const { Schedule, ScheduleError, importRules, zoneNames, init } = esm;

test('CommonJS and ES module give the same answers', async () => {
  const cjs = createRequire(import.meta.url)(path.join(packageDir, 'index.cjs'));
  assert.equal(typeof cjs.default.init, 'function');
  await cjs.init();
  const text = 'Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin';
  const from = new Date('2026-03-27T12:00:00Z');
  const answers = [cjs, esm].map((api) => {
    const s = api.Schedule.parse(text);
    assert.throws(() => api.Schedule.parse('Every 5 minute(s)'), api.ScheduleError);
    return { text: s.text, next: s.next(from, 3), exported: ['cron', 'systemd', 'rrule'].map((f) => s.export(f, from)),
      imported: api.importRules(['*/20 8-16 * * 1-5'], 'cron', { from }).schedule.text, zones: api.zoneNames() };
  });
  assert.deepEqual(answers[0], answers[1]);
  assert.deepEqual(answers[0].next.map((d) => d.toISOString()),
    ['2026-03-27T12:30:00.000Z', '2026-03-27T13:00:00.000Z', '2026-03-27T13:30:00.000Z']);
});

test('init may be called again, and nothing answers before it', async () => {
  assert.equal(init(), init());
  await init();
  const run = spawnSync(process.execPath, ['--input-type=module', '-e',
    `import { Schedule } from ${JSON.stringify(path.join(packageDir, 'index.mjs'))};
     try { Schedule.parse('Every 5 minute(s), Mon - Fri, all day'); } catch (e) { console.log(e.message); }`],
  { encoding: 'utf8' });
  assert.match(run.stdout, /init\(\)/);
});

test('records make the schedules their texts read as', () => {
  const cases = [
    [{ interval: 30, startDay: 2, endDay: 6, startMinute: 480, endMinute: 1020, zone: 'Europe/Berlin' },
      'Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin'],
    [{ interval: 90, startDay: 7, endDay: 1, startMinute: 1320, endMinute: 360, gmtMinutes: -330 },
      'Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30'],
    [{ interval: 7, startDay: 2, endDay: 1, startMinute: 0, endMinute: 1440 },
      'Every 7 minute(s), all week, all day'],
  ];
  for (const [fields, text] of cases) {
    const s = Schedule.from(fields);
    assert.equal(s.text, text);
    assert.deepEqual(Schedule.parse(text).fields, s.fields);
    assert.ok(Object.isFrozen(s));
  }
  const refused = [
    [{ interval: 0, startDay: 2, endDay: 6, startMinute: 0, endMinute: 60 }, /interval is 0 minutes/],
    [{ interval: 5, startDay: 8, endDay: 6, startMinute: 0, endMinute: 60 }, /first day is 8/],
    [{ interval: 5, startDay: 2, endDay: 6, startMinute: 0, endMinute: 1441 }, /window ends at 24:01 \(minute 1441\), expected 00:00 to 24:00/],
    [{ interval: 5, startDay: 2, endDay: 6, startMinute: 0, endMinute: 60, gmtMinutes: 781 }, /GMT offset is \+13:01 \(781 minutes\)/],
    [{ interval: 5, startDay: 2, endDay: 6, startMinute: 0, endMinute: 60, zone: 'Europe/Nowhere' }, /zone/],
  ];
  for (const [fields, message] of refused) {
    assert.throws(() => Schedule.from(fields), (e) => e instanceof ScheduleError && e.check === 'range' && message.test(e.message));
  }
  assert.throws(() => Schedule.from({ interval: 5, startDay: 2, endDay: 6, startMinute: 0, endMinute: 60, gmtMinutes: 0, zone: 'UTC' }), TypeError);
  assert.throws(() => Schedule.from({ interval: 1.5, startDay: 2, endDay: 6, startMinute: 0, endMinute: 60 }), TypeError);
  assert.throws(() => Schedule.parse('Every 5 minute(s), Mon - Fri, all day\0, UTC'), TypeError);
  assert.deepEqual(Schedule.parse('Every 1 hour(s), Mon - Fri, 08:00 - 17:00').spans,
    { firstDay: 2, openingDays: 5, openMinute: 480, lengthMinutes: 540, runs: 9, lastRunMinute: 480 });
});

test('a local-time schedule follows the zone of the host process', () => {
  const script = `
    import { init, Schedule } from ${JSON.stringify(path.join(packageDir, 'index.mjs'))};
    await init();
    const zone = process.env.TZ;
    const from = new Date(process.argv[1]);
    const answers = ['Every 1 hour(s), all week, 01:00 - 04:00', 'Every 45 minute(s), Sat - Sun, all day'].map((text) => {
      const local = Schedule.parse(text);
      const named = Schedule.parse(text + ', ' + zone);
      return [local.next(from, 30), named.next(from, 30), local.prev(from, 30), named.prev(from, 30),
              [local.isActive(from)], [named.isActive(from)]].map((x) => JSON.stringify(x));
    });
    console.log(JSON.stringify(answers));`;
  const cases = [
    ['Europe/Berlin', '2026-03-28T12:00:00Z'], ['America/New_York', '2026-11-01T00:00:00Z'],
    ['Australia/Lord_Howe', '2026-04-04T10:00:00Z'], ['Asia/Kathmandu', '2026-06-01T00:00:00Z'],
  ];
  for (const [zone, from] of cases) {
    const out = execFileSync(process.execPath, ['--input-type=module', '-e', script, from],
      { encoding: 'utf8', env: { ...process.env, TZ: zone } });
    for (const [localNext, namedNext, localPrev, namedPrev, localActive, namedActive] of JSON.parse(out)) {
      assert.equal(localNext, namedNext, zone);
      assert.equal(localPrev, namedPrev, zone);
      assert.equal(localActive, namedActive, zone);
    }
  }
});

test('a million texts read, refused, made and run leave the module\'s heap as it was', () => {
  const texts = ['Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin', 'Every 5 minutes, x'];
  const round = (n) => {
    for (let i = 0; i < n; ++i) {
      try {
        const s = Schedule.parse(texts[i & 1]);
        s.next(new Date(1774000000000 + i * 60000), 2);
        if ((i & 1023) === 0) {
          s.export('rrule');
          importRules(['*/20 8-16 * * 1-5'], 'cron');
          Schedule.from(s.fields);
        }
      } catch (e) {
        if (!(e instanceof ScheduleError)) throw e;
      }
    }
  };
  round(10000);
  const heap = esm.memoryInUse();
  const rss = process.memoryUsage().rss;
  round(1000000);
  assert.equal(esm.memoryInUse(), heap);
  const grown = process.memoryUsage().rss - rss;
  assert.ok(grown < 64 << 20, `the process grew by ${grown} bytes`);
});

test('the declarations serve a strict TypeScript consumer, ESM and CommonJS', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'schedconv-ts-'));
  try {
    fs.mkdirSync(path.join(dir, 'node_modules'));
    fs.symlinkSync(packageDir, path.join(dir, 'node_modules', 'schedconv'));
    const consumer = fs.readFileSync(new URL('consumer.ts.txt', import.meta.url), 'utf8');
    fs.writeFileSync(path.join(dir, 'consumer.mts'), consumer);
    fs.writeFileSync(path.join(dir, 'consumer.cts'), consumer);
    fs.writeFileSync(path.join(dir, 'tsconfig.json'), JSON.stringify({
      compilerOptions: { strict: true, module: 'nodenext', moduleResolution: 'nodenext', target: 'es2022',
        outDir: 'out', types: [], skipLibCheck: false },
      files: ['consumer.mts', 'consumer.cts'],
    }));
    const tsc = path.join(devModules, 'typescript/bin/tsc');
    const result = spawnSync(process.execPath, [tsc, '-p', dir], { encoding: 'utf8' });
    assert.equal(result.status, 0, result.stdout + result.stderr);
    for (const file of ['consumer.mjs', 'consumer.cjs']) {
      const run = execFileSync(process.execPath, [path.join(dir, 'out', file)], { encoding: 'utf8', cwd: dir });
      assert.equal(run.trim(), 'Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin 2026-03-30T06:00:00.000Z');
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the package holds what it needs, under the project\'s name and version', () => {
  const [packed] = JSON.parse(execFileSync('npm', ['pack', '--dry-run', '--json', '--ignore-scripts'],
    { cwd: packageDir, encoding: 'utf8' }));
  const version = /project\(SchedConv VERSION ([0-9.]+)/.exec(fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8'))[1];
  assert.equal(packed.name, 'schedconv');
  assert.equal(packed.version, version);
  const files = new Set(packed.files.map((f) => f.path));
  for (const file of ['package.json', 'index.mjs', 'index.cjs', 'index.d.mts', 'index.d.cts', 'schedconv.wasm',
    'zoneinfo/tzdata.zi', 'zoneinfo/Europe/Berlin', 'zoneinfo/America/New_York', 'zoneinfo/Australia/Lord_Howe']) {
    assert.ok(files.has(file), file);
  }
  // Every name the library lists has its file.
  for (const name of zoneNames()) assert.ok(files.has(`zoneinfo/${name}`), name);
});
