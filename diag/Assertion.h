// Assertion reports: a check that fails writes one record to the host's log service and
// execution goes on after the check.
#ifndef SCHEDCONV_DIAG_ASSERTION_H
#define SCHEDCONV_DIAG_ASSERTION_H

namespace schedconv::diag {

// Writes one report naming file and line to the host's log object, if one is installed.
void ReportAssertion(const char* file, int line);

}  // namespace schedconv::diag

// A check site: reports, with this source file and line, when condition does not hold.
#define SCHEDCONV_ASSERT(condition)                                 \
    do {                                                            \
        if (!(condition)) {                                         \
            ::schedconv::diag::ReportAssertion(__FILE__, __LINE__); \
        }                                                           \
    } while (false)

#endif  // SCHEDCONV_DIAG_ASSERTION_H
