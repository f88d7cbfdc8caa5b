// Export of a schedule's runs as rules of the systems that run jobs.
#include "interop/Interop.h"

bool ExportSchedConv(const CSchedConv& schedule, scRuleFormat format, std::time_t from,
                     CSchedConvRules& rules) {
    (void)schedule;
    (void)format;
    (void)from;
    rules = CSchedConvRules{};
    return false;
}
