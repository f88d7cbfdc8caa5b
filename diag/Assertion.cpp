#include "diag/Assertion.h"

#include "quarnlog/QuarnLog.h"

namespace schedconv::diag {
namespace {

constexpr int kAssertionSeverity = 3;
constexpr const char kAssertionText[] = "** QUARN ASSRETION FAILED **\n";

// Ends the acquisition also when the host's Log throws.
struct Acquisition {
    Acquisition() = default;
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;
    ~Acquisition() { DeleteQuarnLogInstance(); }
};

}  // namespace

void ReportAssertion(const char* file, int line) {
    // The first acquisition only asks whether there is a log object at all.
    if (GetQuarnLogInstance() == nullptr) {
        return;
    }
    DeleteQuarnLogInstance();
    CQuarnLogIfs* log = GetQuarnLogInstance();
    if (log == nullptr) {
        return;  // the host removed its log object in between
    }
    const Acquisition held;
    log->Log(file, line, kAssertionSeverity, kAssertionText);
}

}  // namespace schedconv::diag
