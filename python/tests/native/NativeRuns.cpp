// The native library's answers for the Python package's comparison test: reads lines
// "<epoch>\t<count>\t<text>" from standard input and writes, for each, the record's canonical
// text, its first `count` runs after the instant and before it, whether it is active there,
// and its exported rules in the three formats, as tab-separated lines (rules joined by \x1f).
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include <schedconv/Interop.h>
#include <schedconv/SchedConv.h>

namespace {

void WriteRuns(const char* name, const CSchedConv& record, std::time_t from, long count,
               bool forward) {
    std::cout << name << '\t';
    std::time_t at = from;
    std::time_t run = 0;
    for (long i = 0; i < count; ++i) {
        if (!(forward ? record.GetNextRun(at, run) : record.GetPrevRun(at, run))) {
            break;
        }
        std::cout << (i > 0 ? " " : "") << static_cast<std::int64_t>(run);
        at = run;
    }
    std::cout << '\n';
}

void WriteRules(const char* name, const CSchedConv& record, scRuleFormat format, std::time_t from) {
    CSchedConvRules rules;
    const bool done = ExportSchedConv(record, format, from, rules);
    std::cout << name << '\t' << done << '\t' << rules.m_Exact << '\t' << rules.m_UTC << '\t';
    for (std::size_t i = 0; i < rules.m_Rules.size(); ++i) {
        std::cout << (i > 0 ? "\x1f" : "") << rules.m_Rules[i];
    }
    std::cout << '\n';
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            std::cerr << "expected <epoch>\\t<count>\\t<text>: " << line << '\n';
            return 2;
        }
        const std::time_t from = static_cast<std::time_t>(std::stoll(line.substr(0, first)));
        const long count = std::stol(line.substr(first + 1, second - first - 1));
        const CSchedConv record(line.c_str() + second + 1);
        std::string text;
        record.GetString(text);
        std::cout << "text\t" << text << '\n';
        WriteRuns("next", record, from, count, true);
        WriteRuns("prev", record, from, count, false);
        std::cout << "active\t" << record.IsActive(from) << '\n';
        WriteRules("cron", record, scCronRules, from);
        WriteRules("systemd", record, scSystemdRules, from);
        WriteRules("rrule", record, scRRuleRules, from);
    }
    return 0;
}
