// The package against the native library, case by case: texts read and refused, runs both
// ways, spans open or closed, exported and imported rules; in UTC, fixed offsets, named zones
// around their changes of the clock, and local time in whatever zone TZ gives this process
// (CI runs this file under several).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ask, loadPackage, seconds } from './helpers.mjs';

const { Schedule, ScheduleError, importRules } = await loadPackage();

const CHECKS = ['ok', 'invalidText', 'firstDelimiter', 'interval', 'secondDelimiter', 'dayField',
  'dayNameWidth', 'startDay', 'endDay', 'window', 'gmtField', 'timeZone'];

const TEXTS = [
  'Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin',
  'Every 20 minute(s), Sun - Sun, 00:30 - 03:30, Europe/Berlin',
  'Every 1 hour(s), all week, all day, America/New_York',
  'Every 25 minute(s), Sat - Mon, 23:00 - 03:00, America/New_York',
  'Every 30 minute(s), all week, 01:00 - 03:00, Australia/Lord_Howe',
  'Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30',
  'Every 90 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00',
  'Every 48 hour(s), Mon - Fri, all day, UTC',
  'Every 7 minute(s), Mon - Fri, all day',
  'Every 1 hour(s), all week, 01:00 - 04:00',
  'Every 45 minute(s), Fri - Tue, 22:30 - 02:15',
];

// Instants around the changes of the zones above (and of the usual TZ values), and one with a
// fraction of a second.
const INSTANTS = [
  '2026-03-29T00:30:00Z', '2026-10-25T00:30:00Z', // Europe
  '2026-03-08T06:30:00Z', '2026-11-01T05:30:00Z', // North America
  '2026-04-04T14:00:00Z', '2026-10-03T15:00:00Z', // Lord Howe, half an hour
  '2026-06-15T12:00:30.500Z', '2030-01-01T00:00:00Z',
];

test('texts read as the library reads them', () => {
  const texts = [...TEXTS,
    'every 5 minute(s), mon - fri, all day', 'Every 5 minute(s), Mon-Fri, all day',
    'Every 5 minutes, Mon - Fri, all day', 'Every 5 minute(s) Mon - Fri', '',
    'Every 5 minute(s), Mon - Fri, 08:00 - 25:00', 'Every 5 minute(s), Mon - Fri, all day, Europe/Nowhere',
    'Every 5 minute(s), Mon - Fri, all day, GMT+99:00', 'Invalid schedule data',
    'Every 5 minute(s), Mön - Fri, all day', 'Every 5 minute(s), Mon - Fri, all day, GMT+01:00 ',
    'Every 99999 minute(s), Mon - Fri, all day', 'Every 5 minute(s), Mon - Fri, all day, Europe/Berlin, x'];
  const answers = ask(texts.map((text) => ['parse', text]));
  texts.forEach((text, i) => {
    const native = answers[i];
    let schedule = null;
    let error = null;
    try {
      schedule = Schedule.parse(text);
    } catch (e) {
      error = e;
    }
    if (native.ok) {
      assert.equal(error, null, text);
      assert.equal(schedule.text, native.text, text);
      for (const field of ['interval', 'startDay', 'endDay', 'startMinute', 'endMinute', 'gmtMinutes', 'zone']) {
        assert.equal(schedule[field], native[field], `${text}: ${field}`);
      }
      assert.equal(Schedule.parse(schedule.text).text, schedule.text, 'the canonical text reads back');
    } else if (native.check !== undefined) {
      assert.ok(error instanceof ScheduleError && error instanceof Error, text);
      assert.equal(error.check, CHECKS[native.check], text);
      assert.equal(error.message, native.message, text);
      const bytes = Buffer.from(text);
      assert.equal(error.offset, bytes.subarray(0, native.offset).toString().length, text);
      assert.equal(error.length, bytes.subarray(native.offset, native.offset + native.length).toString().length, text);
    } else {
      // Read whole, but a value out of range.
      assert.equal(native.text, 'Invalid schedule data');
      assert.equal(error?.check, 'range', text);
      assert.match(error.message, /expected/);
    }
  });
});

test('next and prev runs, and open spans, as the native library finds them', () => {
  const requests = [];
  const cases = [];
  for (const text of TEXTS) {
    for (const instant of INSTANTS) {
      const s = seconds(instant);
      requests.push(['next', text, Math.floor(s), 12], ['prev', text, Math.ceil(s), 12],
        ['active', text, Math.floor(s)], ['active', text, Math.floor(s) + 5400]);
      cases.push({ text, instant });
    }
  }
  const answers = ask(requests);
  cases.forEach(({ text, instant }, i) => {
    const schedule = Schedule.parse(text);
    const from = new Date(instant);
    const [next, prev, active, later] = answers.slice(4 * i, 4 * i + 4);
    const label = `${text} from ${instant}`;
    assert.deepEqual(schedule.next(from, 12).map((d) => d.getTime() / 1000), next.runs, label);
    assert.deepEqual(schedule.prev(from, 12).map((d) => d.getTime() / 1000), prev.runs, label);
    assert.deepEqual([...schedule.nextTimes(from, 12)].map((ms) => ms / 1000), next.runs, label);
    assert.deepEqual([...schedule.prevTimes(from, 12)].map((ms) => ms / 1000), prev.runs, label);
    assert.equal(schedule.isActive(from), active.active, label);
    assert.equal(schedule.isActive(new Date(Math.floor(from.getTime() / 1000) * 1000 + 5400e3)), later.active, label);
  });
});

test('a run at the instant itself is neither after nor before it, to the millisecond', () => {
  const s = Schedule.parse('Every 30 minute(s), all week, all day, UTC');
  const at = new Date('2026-06-15T12:00:00Z');
  assert.equal(s.next(at)[0].toISOString(), '2026-06-15T12:30:00.000Z');
  assert.equal(s.prev(at)[0].toISOString(), '2026-06-15T11:30:00.000Z');
  assert.equal(s.prev(new Date(at.getTime() + 1))[0].toISOString(), '2026-06-15T12:00:00.000Z');
  assert.equal(s.next(new Date(at.getTime() - 1))[0].toISOString(), '2026-06-15T12:00:00.000Z');
  assert.deepEqual(s.next(at, 0), []);
  assert.throws(() => s.next(at, -1), RangeError);
  assert.throws(() => s.next(new Date(NaN)), RangeError);
  assert.throws(() => s.next('2026-06-15'), TypeError);
  // Beyond this build's range of instants the runs stop at its end, in both directions.
  assert.deepEqual(s.next(new Date('2040-01-01T00:00:00Z')), []);
  assert.equal(s.prev(new Date('2040-01-01T00:00:00Z'))[0].toISOString(), '2038-01-19T03:00:00.000Z');
});

test('exported rules as the native library writes them', () => {
  const formats = { cron: 1, systemd: 2, rrule: 3 };
  const requests = [];
  const cases = [];
  for (const text of TEXTS) {
    for (const instant of ['2026-01-10T00:00:00Z', '2026-07-01T00:00:00Z']) {
      for (const [format, code] of Object.entries(formats)) {
        requests.push(['export', text, Math.floor(seconds(instant)), code]);
        cases.push({ text, instant, format });
      }
    }
  }
  const answers = ask(requests.map(([verb, text, from, code]) => [verb, text, code, from]));
  cases.forEach(({ text, instant, format }, i) => {
    const exported = Schedule.parse(text).export(format, new Date(instant));
    const native = answers[i];
    assert.ok(native.exported);
    assert.deepEqual(exported, { rules: native.rules, utc: native.utc, exact: native.exact, note: native.note },
      `${text} as ${format} from ${instant}`);
  });
  assert.throws(() => Schedule.parse(TEXTS[0]).export('crontab'), RangeError);
});

test('rules imported as the native library imports them, exactness too', () => {
  const cases = [
    // Not exact: the changes of Berlin's clock after each from.
    [['CRON_TZ=Europe/Berlin', '30 */2 * * *'], 'cron', { from: new Date('2027-01-01T00:00:00Z') }],
    [['CRON_TZ = Europe/Berlin 30 */2 * * *'], 'cron', { from: new Date('2027-04-01T00:00:00Z') }],
    [['*-*-* *:00/20 Europe/Berlin'], 'systemd', {}],
    [['30 1-3 * * 0'], 'cron', {}],
    [['*/20 8-16 * * 1-5'], 'cron', {}],
    [['CRON_TZ=Europe/Berlin', '0,30 8-16 * * 1-5'], 'cron', {}],
    [['CRON_TZ=America/New_York', '0 * * * *'], 'cron', {}],
    [['0 7-13/3 * * 1-5', '30 8-14/3 * * 1-5'], 'cron', { gmtMinutes: 0 }],
    [['*/15 * * * 6,0'], 'cron', { gmtMinutes: 60 }],
    [['Mon..Fri *-*-* 08..16:00,30:00 Europe/Berlin'], 'systemd', {}],
    [['Mon..Fri *-*-* 07..15:00/30 UTC'], 'systemd', { gmtMinutes: 60 }],
    [['*-*-* *:00/10:00'], 'systemd', {}],
    // Refused: syntax, and runs no schedule has.
    [['*/20 8-16 * 13 1-5'], 'cron', {}],
    [['0 8 1 * *'], 'cron', {}],
    [['0 8 * * 1', '0 9 * * 2'], 'cron', {}],
    [['CRON_TZ=Europe/Nowhere', '0 8 * * *'], 'cron', {}],
    [['Mon *-*-* 8:00 Mars/Olympus'], 'systemd', {}],
    [['Mon..Fri 08:00'], 'rrule', {}],
    [['Mön *-*-* 8:00'], 'systemd', {}],
  ];
  const codes = { cron: 1, systemd: 2, rrule: 3 };
  const fromOf = (options) => options.from ?? new Date('2026-02-01T00:00:00Z');
  const answers = ask(cases.map(([rules, format, options]) =>
    ['import', codes[format], options.gmtMinutes === undefined ? 0 : 1, options.gmtMinutes ?? 0,
     fromOf(options).getTime() / 1000, ...rules]));
  assert.deepEqual(answers.slice(0, 3).map((answer) => answer.exact), [false, false, false]);
  assert.match(answers[0].note, /changes at 2027-03-28T01:00:00Z/);
  assert.match(answers[1].note, /changes at 2027-10-31T01:00:00Z/);
  cases.forEach(([rules, format, options], i) => {
    const native = answers[i];
    const label = `${rules.join(' | ')} (${format})`;
    if (native.status === 0) {
      const from = fromOf(options);
      const imported = importRules(rules, format, { ...options, from });
      assert.equal(imported.schedule.text, native.text, label);
      assert.equal(imported.schedule.zone, native.zone, label);
      assert.equal(imported.exact, native.exact, label);
      assert.equal(imported.note, native.note, label);
      const exported = imported.schedule.export(format, from);
      assert.equal(imported.exact, exported.exact, label);
      assert.equal(imported.note, exported.note, label);
    } else {
      assert.throws(() => importRules(rules, format, options), (error) => {
        assert.ok(error instanceof ScheduleError, label);
        assert.equal(error.check, native.status === 1 ? 'syntax' : 'inexpressible', label);
        assert.equal(error.message, native.reason, label);
        assert.equal(error.rule, native.rule, label);
        const bytes = Buffer.from(rules[native.rule] ?? '');
        assert.equal(error.offset, bytes.subarray(0, native.offset).toString().length, label);
        return true;
      });
    }
  });
});
