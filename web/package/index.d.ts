// schedconv: recurring schedules as records, texts, runs and job rules.
// Week days are numbered Sunday = 1 to Saturday = 7 (WeekDay); minutes count from midnight of
// the schedule's zone (0 to 1440). Instants are Dates; this build converts instants from
// 1901-12-13 to 2038-01-19, the range of the module's C library, and finds no runs beyond it.

/** Loads the module; safe to call again (later calls return the same promise). */
export declare function init(): Promise<void>;

/** The names of the record's week days. */
export declare const WeekDay: Readonly<{
  Sunday: 1; Monday: 2; Tuesday: 3; Wednesday: 4; Thursday: 5; Friday: 6; Saturday: 7;
}>;

/** Which check refused a text or a record. */
export type ScheduleCheck =
  | 'invalidText' | 'firstDelimiter' | 'interval' | 'secondDelimiter' | 'dayField'
  | 'dayNameWidth' | 'startDay' | 'endDay' | 'window' | 'gmtField' | 'timeZone' | 'range'
  | 'syntax' | 'inexpressible';

/** A refused text, record or set of rules, in the library's words. */
export declare class ScheduleError extends Error {
  constructor(message: string, check: ScheduleCheck, offset: number, length: number);
  readonly name: 'ScheduleError';
  /** The check that refused it. */
  readonly check: ScheduleCheck;
  /** The refused part: an index into the text (or into rules[rule]) and a length. */
  readonly offset: number;
  readonly length: number;
  /** For rules: which of them is at fault. */
  readonly rule?: number;
}

export type RuleFormat = 'cron' | 'systemd' | 'rrule';

/** A schedule's record: either gmtMinutes (a fixed offset) or zone (a named zone), or neither
 * (the host's local time). */
export interface ScheduleFields {
  interval: number;
  startDay: number;
  endDay: number;
  startMinute: number;
  endMinute: number;
  gmtMinutes?: number | null;
  zone?: string | null;
}

/** The shape of a schedule's spans, in its zone. */
export interface ScheduleSpans {
  /** The first week day on which a span opens (1 to 7). */
  firstDay: number;
  /** Spans open on this many consecutive days from it. */
  openingDays: number;
  /** The opening, minutes after midnight (1440: the next). */
  openMinute: number;
  /** Minutes of the clock from opening to closing. */
  lengthMinutes: number;
  /** Runs of one span, and the last of them in minutes after the opening. */
  runs: number;
  lastRunMinute: number;
}

export interface ExportedRules {
  /** One rule a string. */
  rules: string[];
  /** Written in UTC (a fixed-offset schedule), else in wall time. */
  utc: boolean;
  /** Whether the rules run exactly at the schedule's runs after `from`. */
  exact: boolean;
  /** What differs and when, for rules that are not exact. */
  note: string | null;
}

/** One schedule; a plain, frozen value that holds no memory of the module. */
export declare class Schedule {
  private constructor();
  /** Reads a schedule text; throws ScheduleError with the library's reason and hint. */
  static parse(text: string): Schedule;
  /** Makes a schedule of a record; throws ScheduleError (check "range") for values out of range. */
  static from(fields: ScheduleFields): Schedule;
  /** The canonical text. */
  readonly text: string;
  readonly interval: number;
  readonly startDay: number;
  readonly endDay: number;
  readonly startMinute: number;
  readonly endMinute: number;
  /** The fixed offset east of GMT in minutes, or null. */
  readonly gmtMinutes: number | null;
  /** The named zone, or null. */
  readonly zone: string | null;
  readonly fields: Required<ScheduleFields>;
  /** The first `count` runs strictly after `from` (default now, 1). */
  next(from?: Date, count?: number): Date[];
  /** The last `count` runs strictly before `from`, the latest first. */
  prev(from?: Date, count?: number): Date[];
  /** next and prev as milliseconds since the epoch, without a Date for each run. */
  nextTimes(from?: Date, count?: number): Float64Array;
  prevTimes(from?: Date, count?: number): Float64Array;
  /** Whether a span is open at the instant. */
  isActive(at?: Date): boolean;
  readonly spans: ScheduleSpans;
  /** Rules of the format whose runs are the schedule's runs after `from`. */
  export(format: RuleFormat, from?: Date): ExportedRules;
  toString(): string;
  toJSON(): string;
}

export interface ImportOptions {
  /** Read the rules in this fixed offset (minutes east of GMT) rather than local time. */
  gmtMinutes?: number | null;
  /** The instant from which exactness is judged (default now). */
  from?: Date;
}

export interface ImportedSchedule {
  schedule: Schedule;
  exact: boolean;
  note: string | null;
}

/** Reads cron lines (with CRON_TZ=) or systemd calendar events into the one schedule with their
 * runs; throws ScheduleError (check "syntax" or "inexpressible") with the library's reason. */
export declare function importRules(rules: string[], format: RuleFormat,
                                    options?: ImportOptions): ImportedSchedule;

/** The zone and link names of the time-zone database, in byte order. */
export declare function zoneNames(): string[];

/** Reads the named files of the zoneinfo tree ahead of their first use ("Europe/Berlin",
 * "tzdata.zi"); in a browser one request each, in Node nothing to do. */
export declare function preloadZones(names: string[]): Promise<void>;

/** The library's ranges of the record's fields. */
export declare function ranges(): {
  minInterval: number; maxInterval: number; minDay: number; maxDay: number;
  minMinute: number; maxMinute: number; minGmtMinutes: number; maxGmtMinutes: number;
};

/** Bytes of the module's heap in use: schedules hold none of it, so it stays flat. */
export declare function memoryInUse(): number;

declare const schedconv: {
  init: typeof init; Schedule: typeof Schedule; ScheduleError: typeof ScheduleError;
  WeekDay: typeof WeekDay; importRules: typeof importRules; zoneNames: typeof zoneNames;
  preloadZones: typeof preloadZones; ranges: typeof ranges; memoryInUse: typeof memoryInUse;
};
export default schedconv;
