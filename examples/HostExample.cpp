// A host program's road with a stored schedule: read the text, check the result, read the
// days and window in local time, change a field, and store the new text.
//
//   schedconv_example ["stored schedule text"]
#include <cstdio>
#include <string>

#include <quarnlog/QuarnLog.h>
#include <schedconv/SchedConv.h>

int main(int argc, char** argv) {
    const char* stored =
        argc > 1 ? argv[1] : "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";

    // The library reports out-of-range values and unreadable texts to the host's log.
    CQuarnStreamLog log(stderr);
    SetQuarnLogInstance(&log);

    int status = 0;
    CSchedConv schedule;
    CSchedConvParseResult why;
    if (schedule.SetString(stored, why) != 0) {
        std::fprintf(stderr, "cannot read \"%s\": check %d refused byte %zu (%zu bytes)\n", stored,
                     static_cast<int>(why.m_Check), why.m_Offset, why.m_Length);
        status = 1;
    } else {
        int freq = 0;
        int startMin = 0;
        int endMin = 0;
        scWeekDay startDay = scSunday;
        scWeekDay endDay = scSunday;
        schedule.GetSchedule(freq, startDay, endDay, startMin, endMin, true);
        std::printf("local: every %d min, days %d to %d, %02d:%02d to %02d:%02d (bias %d)\n", freq,
                    static_cast<int>(startDay), static_cast<int>(endDay), startMin / 60,
                    startMin % 60, endMin / 60, endMin % 60, schedule.GetLocalBias());

        schedule.SetFreq(90);
        std::string text;
        schedule.GetString(text);
        std::printf("stored: %s\n", text.c_str());
    }

    SetQuarnLogInstance(nullptr);
    return status;
}
