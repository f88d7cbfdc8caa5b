// SchedConv: one recurring schedule ("every N minutes, on these week days, in this daily
// window", in the machine's zone, a fixed GMT offset or a named zone of the IANA time-zone
// database) held as a record of numbers, written and read as a one-line text, and read in the
// local time of this machine.
//
// Example:
//   CSchedConv s;
//   if (s.SetString("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00") == 0) {
//       s.GetFreq();             // 5
//       s.GetStartDay(false);    // scMonday
//       s.GetStartMin(false);    // 480 (08:00 in the schedule's zone)
//       s.GetStartMin(true);     // 420 on a machine at GMT+01:00 (bias -60)
//   }
//   std::string text;
//   s.GetString(text);           // "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00"
//
// Out-of-range values given to a setter, and texts that cannot be read, raise one assertion
// report each in the host's log service (<quarnlog/QuarnLog.h>); the value is stored anyway.
//
// The library's version is SCHEDCONV_VERSION_MAJOR, _MINOR and _PATCH (<schedconv/Version.h>).
#ifndef SCHEDCONV_SCHEDCONV_H
#define SCHEDCONV_SCHEDCONV_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <schedconv/Version.h>

#if defined(SCHEDCONV_STATIC)
#define SCHEDCONV_API
#elif defined(_WIN32)
#if defined(SCHEDCONV_BUILDING)
#define SCHEDCONV_API __declspec(dllexport)
#else
#define SCHEDCONV_API __declspec(dllimport)
#endif
#else
#define SCHEDCONV_API __attribute__((visibility("default")))
#endif

// Week days are numbered from Sunday = 1 to Saturday = 7 (not the 0-6 of the C library).
// A scWeekDay holds any 32-bit value: -1 when unset, and any out-of-range day a setter stored.
enum scWeekDay : std::int32_t {
    scSunday = 1,
    scMonday = 2,
    scTuesday = 3,
    scWednesday = 4,
    scThursday = 5,
    scFriday = 6,
    scSaturday = 7
};

// In the GMT offset: the schedule has none. In the local bias: no bias was obtained.
constexpr int scNoOffset = -721;
// Argument to SetLocalBias (or the eight-argument constructor) to take the system's bias.
constexpr int scSystemBias = -722;

// The check that refused a schedule text, in the order the checks run.
enum scParseCheck : std::int32_t {
    scParseOK = 0,           // the whole text was read
    scInvalidTextCheck,      // the text is the invalid-schedule text itself
    scFirstDelimiterCheck,   // no field delimiter after the interval field, or nothing after it
    scIntervalCheck,         // the interval field matches none of its patterns
    scSecondDelimiterCheck,  // no field delimiter after the day field, or nothing after it
    scDayFieldCheck,         // the day field is neither a range, the whole week nor one day
    scDayNameWidthCheck,     // a day name has not the width of the catalogue's names
    scStartDayCheck,         // the first day name is not a day name
    scEndDayCheck,           // the last day name is not a day name
    scWindowCheck,           // the window field is neither a time range nor the whole day
    scGMTFieldCheck,         // the GMT field is neither the zero offset nor an offset
    scTimeZoneCheck          // the zone field names no zone of the time-zone database
};

// Why SetString refused a text: the failed check and the refused part, as a byte offset and
// length within the text as passed (the trimmed field, the day name, or for a missing
// delimiter the end of the text with length 0). After success: scParseOK, 0, 0. A plain value.
struct CSchedConvParseResult {
    scParseCheck m_Check = scParseOK;
    std::size_t m_Offset = 0;
    std::size_t m_Length = 0;
};

// Threads: a record is a plain value. Its const members may run on several threads at once;
// while one thread changes a record (a setter, SetString, assignment) no other may use it.
// Records on different threads need no lock: the named zones they share are read-only.
class SCHEDCONV_API CSchedConv {
public:
    // Every schedule field unset (-1; GMT offset scNoOffset, flag clear); bias from the system.
    CSchedConv();
    // Stores every field through its setter, in the order GMT, bias, interval, first day, last
    // day, start minute, end minute; so reports come in that order (the bias has no report).
    CSchedConv(int freq, scWeekDay startDay, scWeekDay endDay, int startMin, int endMin,
               bool gmtTime, int gmtMin, int localBias);
    // Starts unset, takes the system's bias, then reads the text with SetString and drops the
    // result: a text that cannot be read leaves only its assertion report as a trace.
    explicit CSchedConv(const char* text);
    // Copy and assignment copy every field, the local bias and the named zone included, without
    // allocating.
    CSchedConv(const CSchedConv& other);
    CSchedConv& operator=(const CSchedConv& other);
    virtual ~CSchedConv();

    // Interval in minutes; valid 1 to 10080 (one week).
    int GetFreq() const;
    void SetFreq(int freq);
    // First and last day of the range, valid 1 to 7; a range may wrap past Saturday.
    void SetStartDay(scWeekDay day);
    void SetEndDay(scWeekDay day);
    // Daily window in minutes after midnight, valid 0 to 1440 (1440 is 24:00).
    void SetStartMin(int minute);
    void SetEndMin(int minute);
    // With gmtTime set the days and times are in the zone GMT + gmtMin minutes (valid -720 to
    // 780, positive east); with it clear the offset is stored as scNoOffset, unchecked.
    void SetGMT(bool gmtTime, int gmtMin);
    int GetGMT_Min() const;
    bool IsGMT_Time() const;
    // A named zone of the IANA time-zone database ("Europe/Berlin", "UTC"; case-sensitive):
    // the days and times are that zone's wall time, with its changes of the clock. Setting one
    // clears the GMT flag and offset, and SetGMT(true, ...) clears the zone; null or "" sets
    // none. A name the database lacks, malformed, a legacy name that is not Area/Location
    // (other than "UTC": "EST", "CET", "EST5EDT", "Japan"), or one the text would read as the
    // GMT field (beginning with the catalogue's GMT text: "GMT0") raises one assertion report and
    // makes the record invalid until another zone is set. Zones are loaded once per process from
    // TZDIR, else the system's zone database.
    void SetTimeZone(const char* name);
    // The named zone's identifier; nullptr when none is set or the name set was refused.
    const char* GetTimeZone() const;
    // Whether a named zone was set, a refused one included.
    bool IsNamedZone() const;
    // The named zone's offset east of GMT in minutes at the instant; false, output untouched,
    // without a usable named zone.
    bool GetTimeZoneOffset(std::time_t at, int& eastMinutes) const;
    // The named zone's first change of the clock after `after`; false, output untouched,
    // without a usable named zone or when its clock never changes again.
    bool GetNextTimeZoneChange(std::time_t after, std::time_t& change) const;
    // The names SetTimeZone takes, in byte order: the zone and link names of the database (its
    // tzdata.zi) of the form Area/Location, and UTC; empty when it has no list.
    static void GetTimeZoneNames(std::vector<std::string>& names);
    // Whether a TZ value ("Europe/Berlin", ":/path/to/zone") names a zone file as the library
    // reads one: below the zone database (links followed only within it) or at an absolute
    // path, a regular file of a compiled zone of at most 64 KiB whose counts fit its size.
    // Looking never blocks, whatever the path names.
    static bool IsTimeZoneFile(const char* tz);
    // The machine's bias, UTC = local time + bias; scSystemBias takes it from the system now
    // (scNoOffset when the system gives none). Stored unchecked.
    void SetLocalBias(int bias);
    int GetLocalBias() const;

    // Setters store every value; one outside its range raises one assertion report. Getters
    // return what is stored. With bLocalTime true and the GMT flag set, the day and time
    // getters give the schedule in local time (local = schedule - GMT offset - local bias):
    // both days as translated at the start minute, each minute at its own day. A schedule in a
    // named zone is translated the same way with the zone's offset now in place of the GMT
    // offset. Otherwise, and always for the interval, they give the stored values.
    scWeekDay GetStartDay(bool bLocalTime) const;
    scWeekDay GetEndDay(bool bLocalTime) const;
    int GetStartMin(bool bLocalTime) const;
    int GetEndMin(bool bLocalTime) const;
    void GetSchedule(int& frequency, scWeekDay& startDay, scWeekDay& endDay, int& startMin,
                     int& endMin, bool bLocalTime) const;

    // The schedule in the machine's local time as the clocks are at the instant `at`: the
    // schedule zone's offset then (fixed or named) and the machine's own then (TZ honoured, not
    // the stored bias), translated as the getters with bLocalTime translate. A schedule in the
    // machine's zone gives its stored values. False, outputs untouched, when the machine's
    // zone or the named zone cannot say its offset at `at`.
    bool GetLocalSchedule(std::time_t at, int& frequency, scWeekDay& startDay, scWeekDay& endDay,
                          int& startMin, int& endMin) const;

    // Whether every field is set and in range: exactly when GetString writes a schedule text
    // rather than "Invalid schedule data", and when the schedule has runs.
    bool IsValid() const;

    // Replaces text with the schedule text, such as
    // "Every 1:30 hour(s), Sat - Sun, 22:00 - 06:00, GMT-05:30" or, in a named zone,
    // "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, Europe/Berlin" (the name is never
    // translated), or with
    // "Invalid schedule data" when any field is unset or out of range. Never fails.
    void GetString(std::string& text) const;

    // Reads a schedule text (null reads as empty) into the record: 0 when the whole text was
    // read, else 1 with one assertion report. Fields are written as they are read, with no
    // range test, and keep their new values when a later field is refused. Numbers that do not
    // fit 32 bits are stored saturated. The local bias is never touched. A last field that
    // begins with the catalogue's GMT text is the GMT field; any other is a zone's name,
    // refused (scTimeZoneCheck) when the database has no such zone.
    int SetString(const char* text);
    // The same, and also says which check refused the text and where.
    int SetString(const char* text, CSchedConvParseResult& result);

    // Runs. The schedule's days and window make spans of time in the schedule's zone. On
    // every day D whose week day is in the day range, a window opens. One that the text shows
    // as "all day" runs from 00:00 of D to the next midnight, whatever the stored start minute,
    // and whole-day windows of consecutive days of the range join into one span: it opens at
    // 00:00 of the range's first day and closes at 00:00 after its last. A span never runs on
    // past its week: the range's first day opens a new one, so "all week" (read back as Monday
    // to Sunday) opens a span every Monday at 00:00. Any other window is a span of its own: it
    // opens at the start minute of D (24:00 being 00:00 of D + 1) and stays open for
    // end - start minutes of the clock when that is positive, else for that plus 1440, else
    // (24:00 - 00:00) for 1440. So a record runs exactly as the record its text reads back as,
    // and every valid record has runs. Lengths are the clock's: a whole day on which the clock
    // is moved by an hour lasts 23 or 25 hours of elapsed time. The schedule runs when a span
    // opens and then every interval of elapsed time while it is open: runs lie in [open,
    // close), each instant at most once; an interval longer than its span runs once a span,
    // at its opening. The zone is the fixed offset when the GMT flag is set, the named zone
    // with its rules at each date when one is set (whatever TZ says), else the machine's local
    // zone (TZ honoured) with its daylight-saving rules at each date, not the stored bias. A
    // span that opens or closes at a local time skipped by a change of the clock does so when
    // the gap ends, one at a time that occurs twice at its first occurrence. An invalid record
    // (one rendered as "Invalid schedule data") has no runs. Times are seconds since the
    // epoch; all three answer false for times beyond 2^50 s from the epoch (some 35 million
    // years) or that the C library cannot convert to local time, and the runs they give lie
    // strictly within 2^50 s of it: a run that one of them gives is a run for the other two.
    // Each call costs the same however far away its answer is.
    //
    // Example: "Every 30 minute(s), Mon - Fri, 08:00 - 17:00, GMT+01:00" runs at 07:00,
    // 07:30, ..., 15:30 UTC on week days; GetNextRun(t, next) from a Monday 15:30 UTC gives
    // Tuesday 07:00 UTC. With ", Europe/Berlin" in place of ", GMT+01:00" it runs so in
    // winter and an hour earlier in UTC in summer, on every machine. "Every 7 minute(s),
    // Mon - Fri, all day" runs every 7 minutes from Monday 00:00 to Saturday 00:00 without a
    // break at midnight (Monday 23:55, then Tuesday 00:02); "Every 48 hour(s), Mon - Fri, all
    // day" runs on Monday, Wednesday and Friday at 00:00.
    //
    // The first run strictly after `after`; false, `next` untouched, when there is none.
    bool GetNextRun(std::time_t after, std::time_t& next) const;
    // The last run strictly before `before`; false, `prev` untouched, when there is none.
    bool GetPrevRun(std::time_t before, std::time_t& prev) const;
    // Whether a span is open at the instant.
    bool IsActive(std::time_t at) const;

protected:
    // Moves a day and minute of the schedule's zone into local time with both offsets,
    // whatever the GMT flag: the minute ends in 0 to 1439, the day is reduced to the week.
    void TranslateTime(scWeekDay schedDay, int schedMin, scWeekDay& localDay, int& localMin) const;

    int m_Freq;
    scWeekDay m_StartDay;
    scWeekDay m_EndDay;
    int m_StartMin;
    int m_EndMin;
    int m_GMT_Min;
    bool m_GMT_Time;
    // The named zone: 0 for none, else a handle of the library's loaded zones.
    std::uint16_t m_TimeZone = 0;
    int m_LocalBias;
};

// The instant at which this machine's clock (its local zone, TZ honoured) shows `wall`, in
// seconds since 1970-01-01 00:00 of that clock (days as in <schedconv/Calendar.h>): a time the
// clock shows twice at its first occurrence, one it skips when the skipped time ends, as the
// runs take them. False, `instant` untouched, beyond 2^50 s from the epoch or where the C
// library cannot convert. Safe on any thread (it reads TZ, as the runs do).
SCHEDCONV_API bool GetSchedConvLocalInstant(std::int64_t wall, std::time_t& instant);

#endif  // SCHEDCONV_SCHEDCONV_H
