/*
 * Turns a schedule record into a plain ScheduleView and renders that view as aligned text or as a
 * JSON object. ViewOf is the step that queries the record; DescribeForPerson and DescribeAsJson
 * work from the view alone, so both outputs show the same values. The optional local part of the
 * view is set just when the schedule has a GMT offset and the machine's bias is known, and both
 * renderers branch on it.
 */
#include "ScheduleView.h"

#include "Json.h"
#include "Words.h"
#include "schedconv/RecordRules.h"

namespace schedconv::tool {

namespace {

namespace rules = schedconv::rules;

std::string Plural(long long count, const char* unit) {
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

// From an hour up, the interval is given in hours as well. 45 gives "every 45 minutes", 120 adds
// "(2 hours)", and 65 adds "(1:05 hours)", where the minutes below 10 get their leading zero from
// the ":0" separator.
std::string DescribeInterval(int freq) {
    std::string text = "every " + Plural(freq, "minute");
    if (freq >= 60) {
        if (freq % 60 == 0) {
            text += " (" + Plural(freq / 60, "hour") + ")";
        } else {
            const int minutes = freq % 60;
            text += " (" + std::to_string(freq / 60) + (minutes < 10 ? ":0" : ":") +
                    std::to_string(minutes) + " hours)";
        }
    }
    return text;
}

std::string NamedDay(int day) {
    return DayName(day) + " (" + std::to_string(day) + ")";
}

// A range that starts and ends on the same day is named once, so the "to" form and the whole week
// remark are for ranges with two different ends.
std::string DescribeDays(const DaysAndWindow& days) {
    if (days.startDay == days.endDay) {
        return NamedDay(days.startDay);
    }
    std::string text = NamedDay(days.startDay) + " to " + NamedDay(days.endDay);
    if (rules::IsWholeWeek(days.startDay, days.endDay)) {
        text += ", the whole week";
    }
    return text;
}

std::string DescribeWindow(const DaysAndWindow& window) {
    std::string text = ClockTime(window.startMin) + " to " + ClockTime(window.endMin);
    if (rules::IsWholeDay(window.startMin, window.endMin)) {
        text += ", the whole day";
    }
    return text;
}

// Writes bare keys, so the caller must have an object open. DescribeAsJson uses it at the top
// level and again inside "local", which gives both places the same key names.
void WriteDaysAndWindow(JsonWriter& json, const DaysAndWindow& values) {
    json.Key("startDay");
    json.Number(values.startDay);
    json.Key("endDay");
    json.Number(values.endDay);
    json.Key("startMin");
    json.Number(values.startMin);
    json.Key("endMin");
    json.Number(values.endMin);
}

}  // namespace

ScheduleView ViewOf(const CSchedConv& record) {
    ScheduleView view;
    record.GetString(view.text);
    scWeekDay startDay;
    scWeekDay endDay;
    record.GetSchedule(view.freq, startDay, endDay, view.stored.startMin, view.stored.endMin,
                       false);
    // Copied before the second GetSchedule call below, which reuses startDay and endDay for the
    // local values.
    view.stored.startDay = startDay;
    view.stored.endDay = endDay;
    view.gmtTime = record.IsGMT_Time();
    view.gmtMin = record.GetGMT_Min();
    view.localBias = record.GetLocalBias();
    // scNoOffset marks an unknown bias; without a bias there is nothing to convert with, and
    // view.local stays empty.
    if (view.gmtTime && view.localBias != scNoOffset) {
        DaysAndWindow local;
        // Takes the interval that GetSchedule also hands back; view.freq already holds it.
        int freq = 0;
        record.GetSchedule(freq, startDay, endDay, local.startMin, local.endMin, true);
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
    if (!view.gmtTime) {
        out += "zone      local time\n";
        return out;
    }
    out += "zone      GMT" + (view.gmtMin == 0 ? std::string() : SignedClock(view.gmtMin)) + "\n";
    // ViewOf leaves local empty for a GMT schedule just when the bias is scNoOffset, so this
    // return also keeps that marker from being printed as minutes below.
    if (!view.local) {
        out += "local     unknown: this machine gave no local time bias\n";
        return out;
    }
    out += "local     " + DescribeDays(*view.local) + ", " + DescribeWindow(*view.local) + "\n";
    // The bias counts minutes west of UTC, hence the reversed sign: a bias of -60 is local time
    // one hour ahead of UTC. Widening before the negation keeps it from overflowing an int.
    out += "          (local bias " + std::to_string(view.localBias) +
           " minutes: local time is UTC" + SignedClock(-static_cast<long long>(view.localBias)) +
           ")\n";
    return out;
}

std::string DescribeAsJson(const ScheduleView& view) {
    std::string out;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("text");
    json.String(view.text);
    json.Key("freq");
    json.Number(view.freq);
    WriteDaysAndWindow(json, view.stored);
    json.Key("gmtTime");
    json.Bool(view.gmtTime);
    json.Key("gmtMin");
    json.Number(view.gmtMin);
    json.Key("localBias");
    json.Number(view.localBias);
    json.Key("local");
    // Every key is written in each case, so a reader of the JSON can rely on the shape. "local" is
    // null both for a schedule in local time and for one whose bias is unknown.
    if (view.local) {
        json.BeginObject();
        WriteDaysAndWindow(json, *view.local);
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();
    return out;
}

}  // namespace schedconv::tool
