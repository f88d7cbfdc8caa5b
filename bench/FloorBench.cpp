// The floor: what a parser and a writer cost that know the English text by heart and make one
// pass with no pattern, no catalogue and no general rule. Nothing real can be faster, so the
// library's figures are read as multiples of these.
#include <cstddef>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

namespace {

using schedconv::bench::AllocationReport;

// Days count from 1 for Sunday to 7 for Saturday; times and the offset are in minutes.
// BM_FloorRender fills the members by position, so their order matters.
struct Schedule {
    int freq = -1;
    int startDay = -1;
    int endDay = -1;
    int startMin = -1;
    int endMin = -1;
    bool gmtTime = false;
    int gmtMin = -721;
};

// Names are three characters each with no separator, so day d starts at 3 * (d - 1): Mon is day 2,
// at index 3. Scanner and writer both index it this way.
constexpr char kDayNames[] = "SunMonTueWedThuFriSat";

// Reads "Every N minute(s), Ddd - Ddd, HH:MM - HH:MM, GMT+HH:MM" and nothing else.
class FloorScanner {
public:
    explicit FloorScanner(const char* text) : m_At(text) {}

    // Each field is stored as soon as it matches, so a false return can leave out partly filled. A
    // text that ends after the times is accepted too, and gmtMin then keeps its earlier value.
    bool Read(Schedule& out) {
        if (!Literal("Every ") || !Number(out.freq) || !Literal(" minute(s), ") ||
            !Day(out.startDay) || !Literal(" - ") || !Day(out.endDay) || !Literal(", ") ||
            !Time(out.startMin) || !Literal(" - ") || !Time(out.endMin)) {
            return false;
        }
        if (*m_At == '\0') {
            out.gmtTime = false;
            return true;
        }
        int offset = 0;
        if (!Literal(", GMT")) {
            return false;
        }
        // This steps past the character even when it is the terminator. The sign test below must
        // therefore come before Time, so that nothing is read beyond the end.
        const char sign = *m_At++;
        if ((sign != '+' && sign != '-') || !Time(offset) || *m_At != '\0') {
            return false;
        }
        out.gmtTime = true;
        out.gmtMin = sign == '-' ? -offset : offset;
        return true;
    }

private:
    // A mismatch does not rewind m_At, since Read gives up at once. The end of the text counts as
    // a mismatch, which keeps the scan inside it.
    bool Literal(const char* literal) {
        for (; *literal != '\0'; ++literal, ++m_At) {
            if (*m_At != *literal) {
                return false;
            }
        }
        return true;
    }
    bool Number(int& value) {
        if (*m_At < '0' || *m_At > '9') {
            return false;
        }
        value = 0;
        // The bound keeps value from overflowing: 99999 can still take a digit and become at most
        // 999999. Digits left over then fail the next literal or the end check.
        while (*m_At >= '0' && *m_At <= '9' && value < 100000) {
            value = value * 10 + (*m_At++ - '0');
        }
        return true;
    }
    bool Day(int& day) {
        for (int i = 0; i < 7; ++i) {
            const char* name = kDayNames + 3 * i;
            // The comparisons stop at the first difference, so a text that ends within a name is
            // not read past its terminator.
            if (m_At[0] == name[0] && m_At[1] == name[1] && m_At[2] == name[2]) {
                day = i + 1;
                m_At += 3;
                return true;
            }
        }
        return false;
    }
    bool Time(int& minute) {
        int hours = 0;
        int minutes = 0;
        if (!Number(hours) || !Literal(":") || !Number(minutes)) {
            return false;
        }
        minute = hours * 60 + minutes;
        return true;
    }

    const char* m_At;
};

void BM_FloorScan(benchmark::State& state) {
    const char* text = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";
    Schedule schedule;
    if (!FloorScanner(text).Read(schedule) || schedule.gmtMin != 120) {
        state.SkipWithError("the floor scanner does not read the example");
        return;
    }
    const AllocationReport report(state);
    for (auto _ : state) {
        // Makes the compiler treat the pointer as unknown, so the parse of a constant text cannot
        // be folded away.
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(FloorScanner(text).Read(schedule));
        benchmark::DoNotOptimize(schedule);
    }
}
BENCHMARK(BM_FloorScan);

// Writes the same text from the record's numbers into a buffer, then into a fresh string.
class FloorWriter {
public:
    void Text(const char* text) {
        const std::size_t length = std::strlen(text);
        std::memcpy(m_Buffer + m_Length, text, length);
        m_Length += length;
    }
    // Digits come out last first and are copied back in reverse. The do loop lets 0 write one
    // digit; value must not be negative.
    void Number(int value) {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0) {
            m_Buffer[m_Length++] = digits[--n];
        }
    }
    void TwoDigits(int value) {
        m_Buffer[m_Length++] = static_cast<char>('0' + value / 10);
        m_Buffer[m_Length++] = static_cast<char>('0' + value % 10);
    }
    void Day(int day) {
        std::memcpy(m_Buffer + m_Length, kDayNames + 3 * (day - 1), 3);
        m_Length += 3;
    }
    void Time(int minute) {
        TwoDigits(minute / 60);
        m_Buffer[m_Length++] = ':';
        TwoDigits(minute % 60);
    }
    std::string Result() const { return std::string(m_Buffer, m_Length); }

private:
    // No method checks the space left. The longest text FloorWrite makes from valid days and
    // times, with a ten-digit freq, has 63 characters.
    char m_Buffer[128];
    std::size_t m_Length = 0;
};

std::string FloorWrite(const Schedule& s) {
    FloorWriter out;
    out.Text("Every ");
    out.Number(s.freq);
    out.Text(" minute(s), ");
    out.Day(s.startDay);
    out.Text(" - ");
    out.Day(s.endDay);
    out.Text(", ");
    out.Time(s.startMin);
    out.Text(" - ");
    out.Time(s.endMin);
    if (s.gmtTime) {
        out.Text(", GMT");
        // The sign is written separately because Time needs a non-negative value: -90 becomes "-"
        // and then 01:30.
        const int offset = s.gmtMin < 0 ? -s.gmtMin : s.gmtMin;
        out.Text(s.gmtMin < 0 ? "-" : "+");
        out.Time(offset);
    }
    return out.Result();
}

void BM_FloorRender(benchmark::State& state) {
    Schedule schedule{5, 2, 6, 480, 1020, true, 120};
    if (FloorWrite(schedule) != "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00") {
        state.SkipWithError("the floor writer does not write the example");
        return;
    }
    // Created after the check above, whose string would otherwise be counted.
    const AllocationReport report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(schedule);
        std::string text = FloorWrite(schedule);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FloorRender);

}  // namespace
