// The native library's answers for the WebAssembly package's tests: reads one request a line
// (fields separated by tabs) and writes one JSON object a line.
//   parse  TEXT                          the canonical text, or the refusal
//   next   TEXT FROM COUNT               runs after FROM (seconds since the epoch)
//   prev   TEXT FROM COUNT               runs before FROM
//   active TEXT AT
//   export TEXT FORMAT FROM              FORMAT 1 cron, 2 systemd, 3 rrule
//   import FORMAT GMT GMTMIN FROM RULE...  GMT 0 or 1; exactness judged after FROM
//   time-next TEXT FROM COUNT REPEAT     nanoseconds per COUNT runs after FROM, the benchmark's
//   time-text TEXT REPEAT                native figures; nanoseconds per text read and written
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/Refusal.h>
#include <schedconv/SchedConv.h>

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // Holds the six characters of the escape and the terminating null.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Empty fields are kept, so "a", tab, tab, "b" gives three fields. Even an empty line gives one
// empty field, which is why Answer may read f[0] without a check.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (true) {
        const std::size_t tab = line.find('\t', begin);
        // With no further tab the count is npos, which takes the rest of the line.
        fields.push_back(line.substr(begin, tab == std::string::npos ? tab : tab - begin));
        if (tab == std::string::npos) {
            return fields;
        }
        begin = tab + 1;
    }
}

// Returns the members without the enclosing braces, so that Parse and Import can put their own
// members around them. A record without GMT time has null for gmtMinutes, and one without a zone
// has null for zone.
std::string Record(const CSchedConv& record) {
    std::string text;
    record.GetString(text);
    const char* zone = record.GetTimeZone();
    return "\"text\":" + Quoted(text) + ",\"interval\":" + std::to_string(record.GetFreq()) +
           ",\"startDay\":" + std::to_string(record.GetStartDay(false)) +
           ",\"endDay\":" + std::to_string(record.GetEndDay(false)) +
           ",\"startMinute\":" + std::to_string(record.GetStartMin(false)) +
           ",\"endMinute\":" + std::to_string(record.GetEndMin(false)) + ",\"gmtMinutes\":" +
           (record.IsGMT_Time() ? std::to_string(record.GetGMT_Min()) : "null") +
           ",\"zone\":" + (zone != nullptr ? Quoted(zone) : "null");
}

// "ok" is false in two ways. A refused text answers with the check, the part at fault and the
// message; a text that was read but whose record is not valid answers with the record's fields
// instead, so a reader must look at which members are present.
std::string Parse(const std::string& text) {
    CSchedConv record;
    CSchedConvParseResult result;
    if (record.SetString(text.c_str(), result) != 0) {
        const CSchedConvRefusal why = DescribeSchedConvRefusal(text.c_str(), result);
        return "{\"ok\":false,\"check\":" + std::to_string(result.m_Check) +
               ",\"offset\":" + std::to_string(why.m_Offset) +
               ",\"length\":" + std::to_string(why.m_Length) +
               ",\"message\":" + Quoted(why.m_Message) + "}";
    }
    return std::string("{\"ok\":") + (record.IsValid() ? "true" : "false") + "," + Record(record) +
           "}";
}

// `from` is a copy that serves as the cursor: each run found becomes the start of the next search,
// forward or backward. The list ends early when the library finds no further run, and a count of
// zero or less gives an empty list.
std::string Runs(const std::string& text, std::time_t from, int count, bool forward) {
    const CSchedConv record(text.c_str());
    std::string out = "{\"runs\":[";
    for (int i = 0; i < count; ++i) {
        std::time_t run = 0;
        if (!(forward ? record.GetNextRun(from, run) : record.GetPrevRun(from, run))) {
            break;
        }
        out += (i > 0 ? "," : "") + std::to_string(run);
        from = run;
    }
    return out + "]}";
}

// The comma goes before each element but the first, so an empty vector gives "[]".
std::string Strings(const std::vector<std::string>& strings) {
    std::string out = "[";
    for (std::size_t i = 0; i < strings.size(); ++i) {
        out += (i > 0 ? "," : "") + Quoted(strings[i]);
    }
    return out + "]";
}

// When the library does not export, the answer has the one member "exported", without rules or
// note.
std::string Export(const std::string& text, int format, std::time_t from) {
    const CSchedConv record(text.c_str());
    CSchedConvRules rules;
    if (!ExportSchedConv(record, static_cast<scRuleFormat>(format), from, rules)) {
        return "{\"exported\":false}";
    }
    return "{\"exported\":true,\"rules\":" + Strings(rules.m_Rules) +
           ",\"utc\":" + (rules.m_UTC ? "true" : "false") +
           ",\"exact\":" + (rules.m_Exact ? "true" : "false") +
           ",\"note\":" + (rules.m_Note.empty() ? "null" : Quoted(rules.m_Note)) + "}";
}

// Fields 0 to 4 are the verb, format, GMT flag, GMT minutes and start instant; the rules begin at
// 5. Answer calls this only with six fields or more, which keeps the iterator range valid and
// gives at least one rule.
std::string Import(const std::vector<std::string>& fields) {
    const std::vector<std::string> rules(fields.begin() + 5, fields.end());
    CSchedConv schedule;
    CSchedConvImportResult result;
    if (ImportSchedConv(rules, static_cast<scRuleFormat>(std::atoi(fields[1].c_str())),
                        fields[2] == "1", std::atoi(fields[3].c_str()),
                        static_cast<std::time_t>(std::atoll(fields[4].c_str())), schedule,
                        result) != 0) {
        // On failure the schedule is left out of the answer; the result's rule number, offset,
        // length and reason are given instead.
        return "{\"status\":" + std::to_string(result.m_Status) +
               ",\"rule\":" + std::to_string(result.m_Rule) +
               ",\"offset\":" + std::to_string(result.m_Offset) +
               ",\"length\":" + std::to_string(result.m_Length) +
               ",\"reason\":" + Quoted(result.m_Reason) + "}";
    }
    return "{\"status\":0," + Record(schedule) +
           ",\"exact\":" + (result.m_Exact ? "true" : "false") +
           ",\"note\":" + (result.m_Note.empty() ? "null" : Quoted(result.m_Note)) + "}";
}

// Nanoseconds per repetition of the work, and a sum of its results that the work cannot be
// left out without changing.
template <typename Work>
std::string Timed(int repeat, Work work) {
    long long sum = 0;
    // A steady clock, so that a change of the system time during the run cannot distort the
    // figure.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i) {
        // The work gets the repetition's number, so it can vary its input from one repetition to
        // the next.
        sum += work(i);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // With a repeat of zero or less the loop does nothing, and dividing by 1 avoids a division by
    // zero.
    const double ns =
        std::chrono::duration<double, std::nano>(elapsed).count() / (repeat > 0 ? repeat : 1);
    return "{\"ns\":" + std::to_string(ns) + ",\"sum\":" + std::to_string(sum) + "}";
}

// The record is built before Timed starts its clock, so reading the text is not part of the
// figure.
std::string TimeNext(const std::string& text, std::time_t from, int count, int repeat) {
    const CSchedConv record(text.c_str());
    return Timed(repeat, [&](int i) {
        // Each repetition starts a minute after the one before, so the same question is not simply
        // repeated: repetition 3 starts at from + 180.
        std::time_t at = from + i * 60;
        std::time_t run = 0;
        // Chains the searches as Runs does, but builds no text, so the figure covers the searches
        // alone.
        for (int k = 0; k < count && record.GetNextRun(at, run); ++k) {
            at = run;
        }
        // The last run found, or the starting instant if there was none, goes into the sum.
        return static_cast<long long>(at);
    });
}

// The record and the output string are made once and reused by every repetition, so constructing
// them is not timed.
std::string TimeText(const std::string& text, int repeat) {
    CSchedConv record;
    std::string written;
    return Timed(repeat, [&](int) {
        record.SetString(text.c_str());
        record.GetString(written);
        return static_cast<long long>(written.size());
    });
}

// A request must match both its verb and its number of fields; a known verb with the wrong number
// falls through to the error at the end. Numbers are read with atoi and atoll, which give 0 for
// text that does not start with a number.
std::string Answer(const std::vector<std::string>& f) {
    const std::string& verb = f[0];
    if (verb == "parse" && f.size() == 2) {
        return Parse(f[1]);
    }
    if ((verb == "next" || verb == "prev") && f.size() == 4) {
        return Runs(f[1], std::atoll(f[2].c_str()), std::atoi(f[3].c_str()), verb == "next");
    }
    if (verb == "active" && f.size() == 3) {
        const CSchedConv record(f[1].c_str());
        return std::string("{\"active\":") +
               (record.IsActive(std::atoll(f[2].c_str())) ? "true" : "false") + "}";
    }
    if (verb == "export" && f.size() == 4) {
        return Export(f[1], std::atoi(f[2].c_str()), std::atoll(f[3].c_str()));
    }
    if (verb == "time-next" && f.size() == 5) {
        return TimeNext(f[1], std::atoll(f[2].c_str()), std::atoi(f[3].c_str()),
                        std::atoi(f[4].c_str()));
    }
    if (verb == "time-text" && f.size() == 3) {
        return TimeText(f[1], std::atoi(f[2].c_str()));
    }
    // The one request of open length: each field from the sixth on is a rule.
    if (verb == "import" && f.size() >= 6) {
        return Import(f);
    }
    // The verb comes from the input, so it goes through Quoted like other text.
    return "{\"error\":" + Quoted("no such request: " + verb) + "}";
}

}  // namespace

// Answers come in the order of the requests, one line each, until the input ends. The newline does
// not flush by itself, but std::cin is tied to std::cout, so the next read does; a caller can wait
// for each answer before sending another request.
int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << Answer(Fields(line)) << '\n';
    }
    return 0;
}
