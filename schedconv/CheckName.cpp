/*
 * Maps each parse check to a fixed, hyphenated name held in a string literal, so the result stays
 * valid for the whole process and the caller must not free it.
 */
#include <schedconv/Refusal.h>

const char* GetSchedConvCheckName(scParseCheck check) {
    switch (check) {
        case scParseOK:
            return "ok";
        case scInvalidTextCheck:
            return "invalid-text";
        case scFirstDelimiterCheck:
            return "first-delimiter";
        case scIntervalCheck:
            return "interval";
        case scSecondDelimiterCheck:
            return "second-delimiter";
        case scDayFieldCheck:
            return "day-field";
        case scDayNameWidthCheck:
            return "day-name-width";
        case scStartDayCheck:
            return "start-day";
        case scEndDayCheck:
            return "end-day";
        case scWindowCheck:
            return "window";
        case scGMTFieldCheck:
            return "gmt-field";
        case scTimeZoneCheck:
            return "time-zone";
    }
    // Reached by a value that matches no case, so the result is never null.
    return "unknown-check";
}
