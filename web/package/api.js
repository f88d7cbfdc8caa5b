// The package's interface over the module. Every answer is the library's: this file turns
// JavaScript values into the module's arguments and its answers into plain JavaScript values
// (no object here holds memory of the module, so nothing needs to be disposed of).
//
// createSchedConvApi(createModule, host, zoneFiles): createModule is the module's glue; host
// reads the package's files (loadBinary(), readZone(path) synchronously, fetchZone(path)); the
// zone files are the paths of the zoneinfo tree, mounted where the library looks for zones and
// read on first use.
function createSchedConvApi(createModule, host, zoneFiles) {
  'use strict';

  const FORMATS = { cron: 1, systemd: 2, rrule: 3 };
  const ZONE_ROOT = '/usr/share/zoneinfo';
  const MAX_COUNT = 100000;

  let M = null;
  let ready = null;
  let out = null;
  let ranges = null;

  class ScheduleError extends Error {
    constructor(message, check, offset, length, extra) {
      super(message);
      this.name = 'ScheduleError';
      this.check = check;
      this.offset = offset;
      this.length = length;
      if (extra !== undefined && extra.rule !== undefined) this.rule = extra.rule;
    }
  }

  const WeekDay = Object.freeze({
    Sunday: 1, Monday: 2, Tuesday: 3, Wednesday: 4, Thursday: 5, Friday: 6, Saturday: 7,
  });

  // The zone files, in the module's file system: each one's bytes are read when the library
  // first opens it.
  function mountZones(FS) {
    const loaded = (node) => {
      if (node.contents !== null && node.contents !== undefined && node.usedBytes > 0) return;
      const bytes = host.readZone(node.zonePath);
      if (bytes === null) throw new FS.ErrnoError(44);  // ENOENT
      node.contents = bytes;
      node.usedBytes = bytes.length;
    };
    for (const path of zoneFiles) {
      const slash = path.lastIndexOf('/');
      const dir = slash < 0 ? ZONE_ROOT : `${ZONE_ROOT}/${path.slice(0, slash)}`;
      FS.mkdirTree(dir);
      const node = FS.createFile(dir, path.slice(slash + 1), {}, true, false);
      node.zonePath = path;
      const ops = node.stream_ops;
      node.stream_ops = Object.assign({}, ops, {
        open(stream) {
          loaded(stream.node);
          if (ops.open) ops.open(stream);
        },
      });
    }
  }

  function init() {
    if (ready === null) {
      ready = (async () => {
        const wasmBinary = await host.loadBinary();
        const module = await createModule({ wasmBinary, print() {}, printErr() {} });
        mountZones(module.FS);
        ranges = module.ranges();
        M = module;
      })();
      ready.catch(() => { ready = null; });
    }
    return ready;
  }

  function module() {
    if (M === null) throw new Error('schedconv: call and await init() first');
    return M;
  }

  // The table the module writes its numbers to, seen afresh when its memory has grown.
  function table() {
    const heap = M.HEAP32;
    if (out === null || out.buffer !== heap.buffer) {
      out = new Int32Array(heap.buffer, M.outAddress(), 16);
    }
    return out;
  }

  const ASCII = /^[\x00-\x7f]*$/;

  // A byte offset within the text's UTF-8 as an index into the JavaScript string.
  function stringIndex(text, byteOffset) {
    if (ASCII.test(text)) return byteOffset;
    let bytes = 0;
    let i = 0;
    while (i < text.length && bytes < byteOffset) {
      const c = text.codePointAt(i);
      bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      i += c >= 0x10000 ? 2 : 1;
    }
    return i;
  }

  function textArgument(text) {
    if (typeof text !== 'string') throw new TypeError('a schedule text is a string');
    if (text.includes('\0')) throw new TypeError('a schedule text holds no NUL character');
    return text;
  }

  const TOKEN = Symbol('schedule');

  function refusal(text, message, t) {
    // Read before the next call into the module, which may move its memory.
    const [code, offset, length] = [t[0], t[1], t[2]];
    const begin = stringIndex(text, offset);
    const end = stringIndex(text, offset + length);
    return new ScheduleError(message, M.checkName(code), begin, end - begin);
  }

  // The schedule the module's table holds, with its canonical text.
  function scheduleOfTable(text, t) {
    return new Schedule(TOKEN, {
      interval: t[3], startDay: t[4], endDay: t[5], startMinute: t[6], endMinute: t[7],
      gmtMinutes: t[8] !== 0 ? t[9] : null,
      zone: t[10] !== 0 ? M.lastZone() : null,
    }, text);
  }

  function seconds(date, name) {
    if (!(date instanceof Date)) throw new TypeError(`${name} is a Date`);
    const ms = date.getTime();
    if (Number.isNaN(ms)) throw new RangeError(`${name} is an invalid Date`);
    return ms / 1000;
  }

  function countArgument(count) {
    if (!Number.isInteger(count) || count < 0 || count > MAX_COUNT) {
      throw new RangeError(`count is a whole number from 0 to ${MAX_COUNT}`);
    }
    return count;
  }

  // The runs of the module's last search.
  function dates(count) {
    const t = table();
    const view = M.HEAPF64;
    const first = t[11] >>> 3;
    const runs = [];
    for (let i = 0; i < count; ++i) runs.push(new Date(view[first + i] * 1000));
    return runs;
  }

  // The same runs as milliseconds since the epoch, without a Date each.
  function times(count) {
    const first = table()[11] >>> 3;
    const runs = M.HEAPF64.slice(first, first + count);
    for (let i = 0; i < count; ++i) runs[i] *= 1000;
    return runs;
  }

  function formatCode(format) {
    const code = FORMATS[format];
    if (code === undefined) throw new RangeError('format is "cron", "systemd" or "rrule"');
    return code;
  }

  class Schedule {
    constructor(token, fields, text) {
      if (token !== TOKEN) throw new TypeError('use Schedule.parse(text) or Schedule.from(fields)');
      this.interval = fields.interval;
      this.startDay = fields.startDay;
      this.endDay = fields.endDay;
      this.startMinute = fields.startMinute;
      this.endMinute = fields.endMinute;
      this.gmtMinutes = fields.gmtMinutes;
      this.zone = fields.zone;
      this.text = text;
      Object.freeze(this);
    }

    // Reads a schedule text; throws ScheduleError with the library's reason.
    static parse(text) {
      const m = module();
      const answer = m.parse(textArgument(text));
      const t = table();
      if (t[0] !== 0) throw refusal(text, answer, t);
      return scheduleOfTable(answer, t);
    }

    // Makes a schedule of its record's fields; throws ScheduleError (check "range") for values
    // outside the library's ranges or a zone the database lacks.
    static from(fields) {
      const m = module();
      if (fields === null || typeof fields !== 'object') throw new TypeError('fields is an object');
      const names = ['interval', 'startDay', 'endDay', 'startMinute', 'endMinute'];
      for (const name of names) {
        if (!Number.isInteger(fields[name]) || Math.abs(fields[name]) > 0x7fffffff) {
          throw new TypeError(`${name} is a 32-bit whole number`);
        }
      }
      const gmt = fields.gmtMinutes !== undefined && fields.gmtMinutes !== null;
      const zone = fields.zone !== undefined && fields.zone !== null;
      if (gmt && zone) throw new TypeError('a schedule has gmtMinutes or zone, not both');
      if (gmt && (!Number.isInteger(fields.gmtMinutes) || Math.abs(fields.gmtMinutes) > 0x7fffffff)) {
        throw new TypeError('gmtMinutes is a 32-bit whole number');
      }
      if (zone && (typeof fields.zone !== 'string' || fields.zone === '' || fields.zone.includes('\0'))) {
        throw new TypeError('zone is the name of a zone');
      }
      const answer = m.make(fields.interval, fields.startDay, fields.endDay, fields.startMinute,
                            fields.endMinute, gmt, gmt ? fields.gmtMinutes : 0, zone ? fields.zone : '');
      const t = table();
      if (t[0] !== 0) throw new ScheduleError(answer, 'range', 0, 0);
      return scheduleOfTable(answer, t);
    }

    get fields() {
      return {
        interval: this.interval, startDay: this.startDay, endDay: this.endDay,
        startMinute: this.startMinute, endMinute: this.endMinute,
        gmtMinutes: this.gmtMinutes, zone: this.zone,
      };
    }

    // The first `count` runs strictly after `from`.
    next(from = new Date(), count = 1) {
      const m = module();
      const s = Math.floor(seconds(from, 'from'));
      return dates(m.next(this.interval, this.startDay, this.endDay, this.startMinute,
                          this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                          this.zone ?? '', s, countArgument(count)));
    }

    // The last `count` runs strictly before `from`, the latest first.
    prev(from = new Date(), count = 1) {
      const m = module();
      const s = Math.ceil(seconds(from, 'from'));
      return dates(m.prev(this.interval, this.startDay, this.endDay, this.startMinute,
                          this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                          this.zone ?? '', s, countArgument(count)));
    }

    // next and prev as milliseconds since the epoch, for hosts that want many runs fast.
    nextTimes(from = new Date(), count = 1) {
      const m = module();
      const s = Math.floor(seconds(from, 'from'));
      return times(m.next(this.interval, this.startDay, this.endDay, this.startMinute,
                          this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                          this.zone ?? '', s, countArgument(count)));
    }

    prevTimes(from = new Date(), count = 1) {
      const m = module();
      const s = Math.ceil(seconds(from, 'from'));
      return times(m.prev(this.interval, this.startDay, this.endDay, this.startMinute,
                          this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                          this.zone ?? '', s, countArgument(count)));
    }

    // Whether a span is open at the instant.
    isActive(at = new Date()) {
      const m = module();
      const answer = m.active(this.interval, this.startDay, this.endDay, this.startMinute,
                              this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                              this.zone ?? '', Math.floor(seconds(at, 'at')));
      if (answer < 0) throw new RangeError('at is beyond the instants this build can convert');
      return answer === 1;
    }

    // When each span opens, how long it lasts and how many runs it holds.
    get spans() {
      return module().spans(this.interval, this.startDay, this.endDay, this.startMinute,
                            this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                            this.zone ?? '');
    }

    // Rules of the format with the schedule's runs after `from`.
    export(format, from = new Date()) {
      const m = module();
      const answer = m.exportRules(this.interval, this.startDay, this.endDay, this.startMinute,
                                   this.endMinute, this.gmtMinutes !== null, this.gmtMinutes ?? 0,
                                   this.zone ?? '', formatCode(format), Math.floor(seconds(from, 'from')));
      if (answer === null) throw new RangeError('from is beyond the instants this build can convert');
      return answer;
    }

    toString() {
      return this.text;
    }

    toJSON() {
      return this.text;
    }
  }

  // Reads rules of the format into the one schedule with their runs, in the offset
  // options.gmtMinutes when given, else in local time (or the zone the rules name). Exactness
  // and the note are the library's verdict on the rules against the schedule after
  // options.from.
  function importRules(rules, format, options = {}) {
    const m = module();
    if (!Array.isArray(rules) || !rules.every((r) => typeof r === 'string' && !r.includes('\0'))) {
      throw new TypeError('rules is an array of strings');
    }
    const code = formatCode(format);
    const gmt = options.gmtMinutes !== undefined && options.gmtMinutes !== null;
    if (gmt && !Number.isInteger(options.gmtMinutes)) throw new TypeError('gmtMinutes is a whole number');
    const from = Math.floor(seconds(options.from ?? new Date(), 'options.from'));
    const answer = m.importRules(rules, code, gmt, gmt ? options.gmtMinutes : 0, from);
    if (answer === null) throw new RangeError('from is beyond the instants this build can convert');
    if (answer.status !== 0) {
      const check = answer.status === 1 ? 'syntax' : 'inexpressible';
      const rule = rules[answer.rule] ?? '';
      const begin = stringIndex(rule, answer.offset);
      const end = stringIndex(rule, answer.offset + answer.length);
      throw new ScheduleError(answer.reason, check, begin, end - begin, { rule: answer.rule });
    }
    return { schedule: scheduleOfTable(answer.text, table()), exact: answer.exact, note: answer.note };
  }

  // The zone and link names of the database, in byte order.
  function zoneNames() {
    return module().zoneNames();
  }

  // Reads the named zones' files ahead of their first use (in a browser, one request each).
  async function preloadZones(names) {
    await Promise.all(names.map((name) => host.fetchZone(name)));
  }

  // Bytes of the module's heap in use: what a host may watch to see that nothing is held.
  function memoryInUse() {
    return module().heapInUse();
  }

  function libraryRanges() {
    module();
    return Object.assign({}, ranges);
  }

  return { init, Schedule, ScheduleError, WeekDay, importRules, zoneNames, preloadZones,
           ranges: libraryRanges, memoryInUse };
}
