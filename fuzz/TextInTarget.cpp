// Fuzz target: any bytes, up to the first NUL, read as a schedule text into a record that
// starts in a known state. Checks what a reader must hold to for every text, not just that
// it survives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <schedconv/SchedConv.h>

#include "FuzzSupport.h"

namespace {

using schedconv::fuzz::InstalledLog;

constexpr int kBias = 11;

CSchedConv KnownState() {
    return CSchedConv(77, scWednesday, scThursday, 100, 200, true, 300, kBias);
}

struct Fields {
    int freq, startDay, endDay, startMin, endMin;
    bool gmtTime;
    int gmtMin, localBias;
    std::string zone;  // the named zone, empty for none

    bool operator==(const Fields& o) const {
        return freq == o.freq && startDay == o.startDay && endDay == o.endDay &&
               startMin == o.startMin && endMin == o.endMin && gmtTime == o.gmtTime &&
               gmtMin == o.gmtMin && localBias == o.localBias && zone == o.zone;
    }
};

Fields Read(const CSchedConv& s) {
    const char* zone = s.GetTimeZone();
    return {s.GetFreq(),          s.GetStartDay(false), s.GetEndDay(false),
            s.GetStartMin(false), s.GetEndMin(false),   s.IsGMT_Time(),
            s.GetGMT_Min(),       s.GetLocalBias(),     zone != nullptr ? zone : ""};
}

const std::string& InvalidText() {
    static const std::string text = [] {
        std::string rendered;
        CSchedConv().GetString(rendered);
        return rendered;
    }();
    return text;
}

// What a valid record reads back as from its own text: a whole week comes back as Monday to
// Sunday and a whole day as 00:00 to 24:00, everything else as it was.
Fields ReadBackForm(Fields f) {
    if (f.endDay % 7 + 1 == f.startDay) {
        f.startDay = scMonday;
        f.endDay = scSunday;
    }
    if ((f.endMin + 1) % 1440 == f.startMin || f.endMin % 1440 == f.startMin) {
        f.startMin = 0;
        f.endMin = 1440;
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* const nul = std::memchr(bytes, 0, size);
    const std::string text(bytes, nul != nullptr ? static_cast<const char*>(nul) - bytes : size);
    const std::string& invalid = InvalidText();
    const long before = InstalledLog().Reports();

    CSchedConv record = KnownState();
    const int result = record.SetString(text.c_str());
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(InstalledLog().Reports() - before == result);
    FUZZ_CHECK(record.GetLocalBias() == kBias);
    const Fields read = Read(record);

    // The overload that says where a text was refused reads exactly as the plain one.
    CSchedConv detailed = KnownState();
    CSchedConvParseResult where;
    where.m_Check = scGMTFieldCheck;
    where.m_Offset = where.m_Length = 12345;
    const long beforeDetailed = InstalledLog().Reports();
    const int detailedResult = detailed.SetString(text.c_str(), where);
    FUZZ_CHECK(detailedResult == result);
    FUZZ_CHECK(InstalledLog().Reports() - beforeDetailed == result);
    FUZZ_CHECK(Read(detailed) == read);
    FUZZ_CHECK((where.m_Check == scParseOK) == (result == 0));
    FUZZ_CHECK(where.m_Check >= scParseOK && where.m_Check <= scTimeZoneCheck);
    FUZZ_CHECK(where.m_Offset <= text.size() && where.m_Length <= text.size() - where.m_Offset);
    if (result == 0) {
        FUZZ_CHECK(where.m_Offset == 0 && where.m_Length == 0);
    }

    // With a blank before each of its first three delimiters the text splits into the same
    // fields, none of which is then read as the renderer writes it: it reads the same.
    std::string spaced = text;
    std::size_t at = 0;
    for (int i = 0; i < 3 && (at = spaced.find(',', at)) != std::string::npos; ++i, at += 2) {
        spaced.insert(at, " ");
    }
    CSchedConv split = KnownState();
    CSchedConvParseResult splitWhere;
    FUZZ_CHECK(split.SetString(spaced.c_str(), splitWhere) == result);
    FUZZ_CHECK(Read(split) == read);
    FUZZ_CHECK(splitWhere.m_Check == where.m_Check);

    std::string rendered;
    const long beforeRender = InstalledLog().Reports();
    record.GetString(rendered);
    FUZZ_CHECK(InstalledLog().Reports() == beforeRender);
    if (rendered != invalid) {
        // A record that renders reads back from its own text, which it renders again.
        CSchedConv back = KnownState();
        FUZZ_CHECK(back.SetString(rendered.c_str()) == 0);
        FUZZ_CHECK(InstalledLog().Reports() == beforeRender);
        FUZZ_CHECK(Read(back) == ReadBackForm(read));
        std::string again;
        back.GetString(again);
        FUZZ_CHECK(again == rendered);
    }
    return 0;
}
