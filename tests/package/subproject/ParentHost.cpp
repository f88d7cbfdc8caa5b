// A host program of the parent project: the library's version from its headers, and one
// schedule read, checked and written back.
#include <cstdio>
#include <string>

#include <schedconv/SchedConv.h>

int main() {
    std::printf("version %d.%d.%d\n", SCHEDCONV_VERSION_MAJOR, SCHEDCONV_VERSION_MINOR,
                SCHEDCONV_VERSION_PATCH);
    CSchedConv schedule;
    if (schedule.SetString("Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00") != 0 ||
        !schedule.IsValid()) {
        std::puts("not read");
        return 1;
    }
    std::string text;
    schedule.GetString(text);
    std::printf("stored: %s\n", text.c_str());
    return 0;
}
