// A log service that writes down every call made to it: a shared library of its own, linked in
// place of the real one, so that the schedule code calls it exactly as it calls the real one.
#include "diag/FakeQuarnLog.h"

namespace {
CQuarnLogIfs* g_installed = nullptr;
}

std::vector<std::string>& FakeLogCalls() {
    static std::vector<std::string> calls;
    return calls;
}

CQuarnLogIfs* GetQuarnLogInstance() {
    FakeLogCalls().push_back("Get");
    return g_installed;
}

void DeleteQuarnLogInstance() {
    FakeLogCalls().push_back("Delete");
}

CQuarnLogIfs* SetQuarnLogInstance(CQuarnLogIfs* log) {
    CQuarnLogIfs* previous = g_installed;
    g_installed = log;
    return previous;
}
