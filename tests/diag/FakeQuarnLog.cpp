// A log service that writes down every call made to it, linked in place of the real one.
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

void DeleteQuarnLogInstance() { FakeLogCalls().push_back("Delete"); }

CQuarnLogIfs* SetQuarnLogInstance(CQuarnLogIfs* log) {
    CQuarnLogIfs* previous = g_installed;
    g_installed = log;
    return previous;
}
