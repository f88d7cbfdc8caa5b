// Import of cron lines and systemd calendar events as one schedule.
#include "interop/Interop.h"

int ImportSchedConv(const std::vector<std::string>& rules, scRuleFormat format, bool gmtTime,
                    int gmtMin, CSchedConv& schedule, CSchedConvImportResult& result) {
    (void)rules;
    (void)format;
    (void)gmtTime;
    (void)gmtMin;
    (void)schedule;
    result = CSchedConvImportResult{};
    result.m_Status = scImportSyntax;
    result.m_Reason = "import is not built yet";
    return 1;
}
