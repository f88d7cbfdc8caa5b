// The extension module schedconv._schedconv: the library's record, runs, refusals, rules and
// zones as plain values (texts as UTF-8 bytes, instants as seconds since the epoch). The
// package's Python layer turns them into datetimes, enums and exceptions; every answer is the
// library's own.
//
// A record object is never changed after it is made, and each call that releases the
// interpreter's lock works on a copy of it, so threads may share records freely.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>
#include <schedconv/Spans.h>

#include "Batches.h"

namespace py = pybind11;

namespace {

const char* ImportStatusName(scImportStatus status) {
    switch (status) {
        case scImportOK:
            return "ok";
        case scImportSyntax:
            return "syntax";
        case scImportInexpressible:
            return "inexpressible";
    }
    return "other";
}

std::optional<CSchedConv> Read(const std::string& text) {
    CSchedConv record;
    if (record.SetString(text.c_str()) != 0) {
        return std::nullopt;
    }
    return record;
}

// Why the text is refused: the check's name, the refused part (bytes) and the sentence (bytes:
// it quotes the text, and a quoted part may end inside a character).
std::tuple<std::string, std::size_t, std::size_t, py::bytes> Refusal(const std::string& text) {
    CSchedConv record;
    CSchedConvParseResult result;
    record.SetString(text.c_str(), result);
    const CSchedConvRefusal why = DescribeSchedConvRefusal(text.c_str(), result);
    return {GetSchedConvCheckName(result.m_Check), why.m_Offset, why.m_Length,
            py::bytes(why.m_Message)};
}

// Why the record is not valid: the check of the first value at fault and the sentence.
std::pair<std::string, std::string> RangeProblems(const CSchedConv& record) {
    const CSchedConvRangeProblems problems = DescribeSchedConvRangeProblems(record);
    return {GetSchedConvCheckName(problems.m_Check), problems.m_Message};
}

CSchedConv FromFields(int freq, int startDay, int endDay, int startMin, int endMin, bool gmt,
                      int gmtMin, const std::optional<std::string>& zone) {
    CSchedConv record(freq, static_cast<scWeekDay>(startDay), static_cast<scWeekDay>(endDay),
                      startMin, endMin, gmt, gmt ? gmtMin : scNoOffset, scSystemBias);
    if (zone) {
        record.SetTimeZone(zone->c_str());
    }
    return record;
}

// Where the text holds its interval: byte offset and length, or None.
std::optional<std::pair<std::size_t, std::size_t>> FindInterval(const std::string& text) {
    std::size_t offset = 0;
    std::size_t length = 0;
    if (!FindSchedConvInterval(text.c_str(), offset, length)) {
        return std::nullopt;
    }
    return std::make_pair(offset, length);
}

std::optional<std::string> Zone(const CSchedConv& record) {
    const char* zone = record.GetTimeZone();
    return zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
}

std::string Text(const CSchedConv& record) {
    std::string text;
    record.GetString(text);
    return text;
}

std::vector<std::int64_t> NextRuns(const CSchedConv& record, std::int64_t after, std::int64_t until,
                                   std::size_t count) {
    const CSchedConv copy(record);
    py::gil_scoped_release release;
    return schedconv::python::NextRuns(copy, after, until, count);
}

std::vector<std::int64_t> PrevRuns(const CSchedConv& record, std::int64_t before,
                                   std::size_t count) {
    const CSchedConv copy(record);
    py::gil_scoped_release release;
    return schedconv::python::PrevRuns(copy, before, count);
}

bool IsActive(const CSchedConv& record, std::int64_t at) {
    return record.IsActive(static_cast<std::time_t>(at));
}

// first day, opening days, opening minute, length in minutes, runs, last run's minute.
std::optional<std::tuple<int, int, int, int, int, int>> Spans(const CSchedConv& record) {
    CSchedConvSpans spans;
    if (!GetSchedConvSpans(record, spans)) {
        return std::nullopt;
    }
    return std::make_tuple(static_cast<int>(spans.m_FirstDay), spans.m_OpeningDays, spans.m_OpenMin,
                           spans.m_LengthMin, spans.m_Runs, spans.m_LastRunMin);
}

// rules, written in UTC, exact, note.
std::optional<std::tuple<std::vector<std::string>, bool, bool, std::string>> Export(
    const CSchedConv& record, int format, std::int64_t from) {
    const CSchedConv copy(record);
    CSchedConvRules rules;
    bool done = false;
    {
        py::gil_scoped_release release;
        done = ExportSchedConv(copy, static_cast<scRuleFormat>(format),
                               static_cast<std::time_t>(from), rules);
    }
    if (!done) {
        return std::nullopt;
    }
    return std::make_tuple(std::move(rules.m_Rules), rules.m_UTC, rules.m_Exact,
                           std::move(rules.m_Note));
}

// The schedule, or None with the status's name, the rule at fault, the part (bytes) and why
// (bytes, as it quotes the rule); then whether the rules are exact after `from`, and the note.
std::tuple<std::optional<CSchedConv>, std::string, std::size_t, std::size_t, std::size_t, py::bytes,
           bool, std::string>
Import(const std::vector<std::string>& rules, int format, bool gmt, int gmtMin, std::int64_t from) {
    CSchedConv record;
    CSchedConvImportResult result;
    int status = 0;
    {
        py::gil_scoped_release release;
        status = ImportSchedConv(rules, static_cast<scRuleFormat>(format), gmt, gmtMin,
                                 static_cast<std::time_t>(from), record, result);
    }
    std::optional<CSchedConv> imported;
    if (status == 0) {
        imported = record;
    }
    return {imported,        ImportStatusName(result.m_Status), result.m_Rule,  result.m_Offset,
            result.m_Length, py::bytes(result.m_Reason),        result.m_Exact, result.m_Note};
}

std::vector<std::string> ZoneNames() {
    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    return names;
}

}  // namespace

PYBIND11_MODULE(_schedconv, m) {
    m.doc() = "The SchedConv library's records, runs, rules and zones, for the schedconv package.";

    py::class_<CSchedConv>(m, "Record", "A schedule record of the library; never changed.")
        .def_static("read", &Read, py::arg("text"),
                    "The record a UTF-8 schedule text reads as, or None when it is refused.")
        .def_static("refusal", &Refusal, py::arg("text"),
                    "Why the text is refused: (check, byte offset, byte length, message).")
        .def_static("from_fields", &FromFields, py::arg("interval"), py::arg("start_day"),
                    py::arg("end_day"), py::arg("start_minute"), py::arg("end_minute"),
                    py::arg("gmt"), py::arg("gmt_minutes"), py::arg("zone"),
                    "The record with these fields, stored as given (see valid).")
        .def_property_readonly("valid", &CSchedConv::IsValid,
                               "Whether every field is set and in range.")
        .def("range_problems", &RangeProblems,
             "Why the record is not valid: (check of the first value at fault, message).")
        .def_property_readonly("text", &Text, "The schedule text.")
        .def_property_readonly("interval", &CSchedConv::GetFreq, "Minutes between runs.")
        .def_property_readonly(
            "start_day", [](const CSchedConv& r) { return static_cast<int>(r.GetStartDay(false)); },
            "First day of the range, Sunday = 1 to Saturday = 7.")
        .def_property_readonly(
            "end_day", [](const CSchedConv& r) { return static_cast<int>(r.GetEndDay(false)); },
            "Last day of the range, Sunday = 1 to Saturday = 7.")
        .def_property_readonly(
            "start_minute", [](const CSchedConv& r) { return r.GetStartMin(false); },
            "Window start, minutes after midnight.")
        .def_property_readonly(
            "end_minute", [](const CSchedConv& r) { return r.GetEndMin(false); },
            "Window end, minutes after midnight.")
        .def_property_readonly("gmt", &CSchedConv::IsGMT_Time,
                               "Whether the zone is a fixed offset.")
        .def_property_readonly("gmt_minutes", &CSchedConv::GetGMT_Min,
                               "The fixed offset, minutes east of GMT.")
        .def_property_readonly("zone", &Zone, "The named zone, or None.")
        .def_property_readonly("named_zone", &CSchedConv::IsNamedZone,
                               "Whether a named zone was set, a refused one included.")
        .def("next_runs", &NextRuns, py::arg("after"), py::arg("until"), py::arg("count"),
             "Up to count runs after `after` and before `until`, ascending (seconds).")
        .def("prev_runs", &PrevRuns, py::arg("before"), py::arg("count"),
             "Up to count runs before `before`, descending (seconds).")
        .def("is_active", &IsActive, py::arg("at"), "Whether a span is open at the instant.")
        .def("spans", &Spans,
             "(first day, opening days, opening minute, length, runs, last run's minute).")
        .def("export", &Export, py::arg("format"), py::arg("start"),
             "(rules, utc, exact, note) of the runs after `start`, or None.");

    m.def("import_rules", &Import, py::arg("rules"), py::arg("format"), py::arg("gmt"),
          py::arg("gmt_minutes"), py::arg("start"),
          "(record or None, status, rule, byte offset, byte length, reason, exact after start, "
          "note).");
    m.def("find_interval", &FindInterval, py::arg("text"),
          "Where the text holds its interval field: (byte offset, byte length), or None.");
    m.def("zone_names", &ZoneNames, "The zone and link names of the zone database.");

    py::dict formats;
    formats["cron"] = static_cast<int>(scCronRules);
    formats["systemd"] = static_cast<int>(scSystemdRules);
    formats["rrule"] = static_cast<int>(scRRuleRules);
    m.attr("FORMATS") = formats;

    m.attr("VERSION") =
        py::make_tuple(SCHEDCONV_VERSION_MAJOR, SCHEDCONV_VERSION_MINOR, SCHEDCONV_VERSION_PATCH);
}
