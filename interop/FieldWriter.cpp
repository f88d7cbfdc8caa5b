// Lists made greedily from the lowest value: the longest progression it starts (of three
// values or more) or the value alone.
#include "interop/FieldWriter.h"

#include "interop/LowestBit.h"

namespace schedconv::interop {
namespace {

// Values are below 100: minutes, hours, week days and steps of them.
void AppendValue(std::string& out, int value, const char* const* names) {
    if (names != nullptr) {
        out += names[value];
        return;
    }
    if (value >= 10) {
        out += static_cast<char>('0' + value / 10);
    }
    out += static_cast<char>('0' + value % 10);
}

bool Has(std::uint64_t bits, int value) {
    return (bits >> value & 1U) != 0;
}

}  // namespace

void AppendField(std::string& out, std::uint64_t bits, int count, FieldSyntax syntax,
                 const char* const* names, bool days) {
    const std::uint64_t all = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    bits &= all;
    if (bits == all && !days && syntax != FieldSyntax::kList) {
        out += '*';
        return;
    }
    const char* range = syntax == FieldSyntax::kSystemd ? ".." : "-";
    bool first = true;
    while (bits != 0) {
        if (!first) {
            out += ',';
        }
        first = false;
        const int low = LowestBit(bits);
        bits &= ~(std::uint64_t{1} << low);
        int step = 0;
        int last = low;
        int values = 1;
        if (bits != 0 && syntax != FieldSyntax::kList) {
            step = LowestBit(bits) - low;
            // Week days are written as lists and plain ranges only.
            if (days && step != 1) {
                step = 0;
            }
            while (step != 0 && last + step < count && Has(bits, last + step)) {
                last += step;
                ++values;
            }
        }
        if (values < 3) {
            AppendValue(out, low, names);
            continue;
        }
        for (int v = low; v <= last; v += step) {
            bits &= ~(std::uint64_t{1} << v);
        }
        // cron's */S for a progression from 0 to the end of the field. systemd has an
        // open-ended A/S too, but systemd 252 loses runs with it where a month ends, so its
        // ranges always say where they end.
        if (syntax == FieldSyntax::kCron && step > 1 && low == 0 && last + step >= count) {
            out += "*/";
            AppendValue(out, step, nullptr);
            continue;
        }
        AppendValue(out, low, names);
        out += range;
        AppendValue(out, last, names);
        if (step > 1) {
            out += '/';
            AppendValue(out, step, nullptr);
        }
    }
}

}  // namespace schedconv::interop
