/*
 * Gathers what there is to say about a schedule at one instant, then shows it as text or as JSON.
 * ViewOf asks the library for everything and stores it in a ScheduleView, and DescribeForPerson
 * and DescribeAsJson work from that view alone, so both show the same values. What could not be
 * found stays empty in the view, or holds scNoOffset for the local bias, and both check for that.
 */
#include "views/ScheduleView.h"

#include <schedconv/Calendar.h>
#include <schedconv/Rules.h>
#include <schedconv/WeekDay.h>

#include "cli/TimeText.h"
#include "views/RecordJson.h"
#include "views/Words.h"

namespace schedconv::tool {

namespace {

using calendar::kMinutesPerDay;
using calendar::kMinutesPerHour;
using calendar::WeekDay;
using rules::IsWholeDay;
using rules::IsWholeWeek;

std::string Plural(long long count, const char* unit) {
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

// From one hour up the length is repeated in hours: 120 minutes adds "(2 hours)" and 90 adds
// "(1:30 hours)".
std::string DescribeInterval(int freq) {
    std::string text = "every " + Plural(freq, "minute");
    if (freq >= kMinutesPerHour) {
        if (freq % kMinutesPerHour == 0) {
            text += " (" + Plural(freq / kMinutesPerHour, "hour") + ")";
        } else {
            // The zero is put in by hand for a remainder below ten, so 65 minutes reads 1:05 and
            // not 1:5.
            const int minutes = freq % kMinutesPerHour;
            text += " (" + std::to_string(freq / kMinutesPerHour) + (minutes < 10 ? ":0" : ":") +
                    std::to_string(minutes) + " hours)";
        }
    }
    return text;
}

std::string NamedDay(int day) {
    return DayName(day) + " (" + std::to_string(day) + ")";
}

// A single day is named once, without "to".
std::string DescribeDays(const DaysAndWindow& days) {
    if (days.startDay == days.endDay) {
        return NamedDay(days.startDay);
    }
    std::string text = NamedDay(days.startDay) + " to " + NamedDay(days.endDay);
    if (IsWholeWeek(days.startDay, days.endDay)) {
        text += ", the whole week";
    }
    return text;
}

std::string DescribeWindow(const DaysAndWindow& window) {
    std::string text = ClockTime(window.startMin) + " to " + ClockTime(window.endMin);
    if (IsWholeDay(window.startMin, window.endMin)) {
        text += ", the whole day";
    }
    return text;
}

// "at 16:00" (or "at 01:45 the next day"), or for a span of several days "on Friday at 23:56":
// a time `minutes` after the opening day's midnight.
std::string SpanTime(const CSchedConvSpans& spans, int minutes, bool named) {
    // Minute 1545 is past the first midnight: 1545 - 1440 = 105, shown as 01:45 the next day.
    const std::string clock = ClockTime(minutes % kMinutesPerDay);
    if (!named) {
        return "at " + clock + (minutes >= kMinutesPerDay ? " the next day" : "");
    }
    // The whole days passed are added to the opening day. From a Monday, minute 7196 is 4 days and
    // 1436 minutes on, which gives Friday at 23:56.
    return "on " +
           DayName((WeekDay::FromRecord(spans.m_FirstDay) + minutes / kMinutesPerDay).Record()) +
           " at " + clock;
}

// "9 runs a span, the first at 08:00, the last at 16:00".
std::string DescribeSpanRuns(const ScheduleView& view) {
    const CSchedConvSpans& spans = view.spans;
    // Spans of whole days name the days; a span within a day or a night the times alone.
    const bool named = spans.m_LengthMin > kMinutesPerDay;
    std::string text = Plural(spans.m_Runs, "run") + " a span, the first " +
                       SpanTime(spans, spans.m_OpenMin, named);
    if (spans.m_Runs > 1) {
        // The last run is counted from the span's opening, not from midnight, so the opening
        // minute is added: 480 + 480 = 960, or 16:00.
        text += ", the last " + SpanTime(spans, spans.m_OpenMin + spans.m_LastRunMin, named);
    }
    // The next run would fall after the span has closed, so the note explains why there is just
    // one.
    if (view.freq > spans.m_LengthMin) {
        text += " (the interval is longer than the span of " + Plural(spans.m_LengthMin, "minute") +
                ")";
    }
    return text;
}

nlohmann::ordered_json DaysAndWindowJson(const DaysAndWindow& values) {
    return {{"startDay", values.startDay},
            {"endDay", values.endDay},
            {"startMin", values.startMin},
            {"endMin", values.endMin}};
}

}  // namespace

ScheduleView ViewOf(const CSchedConv& record, std::time_t at, bool atGiven) {
    ScheduleView view;
    record.GetString(view.text);
    view.schedule = record;
    view.at = at;
    view.atGiven = atGiven;
    // The library fills in days as scWeekDay, so they pass through these two variables, which the
    // call for the local schedule uses again.
    scWeekDay startDay;
    scWeekDay endDay;
    record.GetSchedule(view.freq, startDay, endDay, view.stored.startMin, view.stored.endMin,
                       false);
    view.stored.startDay = startDay;
    view.stored.endDay = endDay;
    view.gmtTime = record.IsGMT_Time();
    view.gmtMin = record.GetGMT_Min();
    // The machine's bias as its clock is at the instant.
    const std::optional<int> bias = LocalBiasAt(at);
    // The sentinel stands for a bias the machine could not give; it must be tested for before the
    // value is used as a number.
    view.localBias = bias ? *bias : scNoOffset;
    GetSchedConvSpans(record, view.spans);
    if (const char* zone = record.GetTimeZone()) {
        view.zoneName = zone;
        record.GetTimeZoneOffset(at, view.zoneOffset);
        std::time_t change = 0;
        // The change is stored only when the library found one; otherwise the field stays empty
        // and is shown as "no change ahead".
        if (record.GetNextTimeZoneChange(at, change)) {
            view.nextChange = change;
        }
    }
    DaysAndWindow local;
    int freq = 0;
    // A record in plain local time gets no local version, as its stored values are local already.
    // For the others the result is built in a separate variable, so a failed call leaves
    // view.local empty and not half filled.
    if ((view.gmtTime || view.zoneName) && view.localBias != scNoOffset &&
        record.GetLocalSchedule(at, freq, startDay, endDay, local.startMin, local.endMin)) {
        local.startDay = startDay;
        local.endDay = endDay;
        view.local = local;
    }
    return view;
}

std::string DescribeForPerson(const ScheduleView& view) {
    std::string out;
    out += "schedule  " + view.text + "\n";
    out += "interval  " + DescribeInterval(view.freq) + "\n";
    out += "days      " + DescribeDays(view.stored) + "\n";
    out += "window    " + DescribeWindow(view.stored) + "\n";
    out += "runs      " + DescribeSpanRuns(view) + "\n";
    if (view.zoneName) {
        out += "zone      " + *view.zoneName + (view.atGiven ? ", then UTC" : ", now UTC") +
               SignedClock(view.zoneOffset);
        if (view.nextChange) {
            const std::optional<ShownInstant> shown = ShowInstant(*view.nextChange);
            // An instant that ShowInstant cannot put into words is written as its plain number.
            out += "; next change " + (shown ? shown->utc : std::to_string(*view.nextChange));
        } else {
            out += "; no change ahead";
        }
        out += "\n";
    } else if (!view.gmtTime) {
        out += "zone      local time\n";
        // Returning here matters: view.local is empty for such a record too, and the check below
        // would wrongly report an unknown bias.
        return out;
    } else {
        // An offset of zero is written as plain GMT.
        out +=
            "zone      GMT" + (view.gmtMin == 0 ? std::string() : SignedClock(view.gmtMin)) + "\n";
    }
    if (!view.local) {
        out += "local     unknown: this machine gave no local time bias\n";
        return out;
    }
    out += "local     " + DescribeDays(*view.local) + ", " + DescribeWindow(*view.local) + "\n";
    // The bias is what is added to local time to get UTC, so its sign is turned for display: a
    // bias of -120 means local time is 120 minutes ahead. Widening before the minus keeps the
    // negation from overflowing an int.
    out += "          (local bias " + std::to_string(view.localBias) +
           " minutes: local time is UTC" + SignedClock(-static_cast<long long>(view.localBias)) +
           ")\n";
    return out;
}

// A default Json value is written as null, so each key is present whether or not its value is
// known.
nlohmann::ordered_json DescribeAsJson(const ScheduleView& view) {
    using Json = nlohmann::ordered_json;
    Json json;
    json["record"] = RecordJson(view.schedule);
    json["localBias"] = view.localBias != scNoOffset ? Json(view.localBias) : Json();
    // Null has two causes: the record is in local time already, or its local schedule could not be
    // worked out.
    json["local"] = view.local ? DaysAndWindowJson(*view.local) : Json();
    json["timeZoneOffset"] = view.zoneName ? Json(view.zoneOffset) : Json();
    json["nextZoneChange"] =
        view.nextChange ? Json(static_cast<long long>(*view.nextChange)) : Json();
    // The field lastRunMin counts from the opening, while openMin counts from the midnight that
    // begins the opening day.
    json["span"] = {{"firstDay", static_cast<int>(view.spans.m_FirstDay)},
                    {"openingDays", view.spans.m_OpeningDays},
                    {"openMin", view.spans.m_OpenMin},
                    {"lengthMin", view.spans.m_LengthMin},
                    {"runs", view.spans.m_Runs},
                    {"lastRunMin", view.spans.m_LastRunMin}};
    return json;
}

}  // namespace schedconv::tool
