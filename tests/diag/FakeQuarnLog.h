#ifndef SCHEDCONV_TESTS_FAKEQUARNLOG_H
#define SCHEDCONV_TESTS_FAKEQUARNLOG_H

#include <string>
#include <vector>

#include <quarnlog/QuarnLog.h>

// "Get", "Delete" and, from the log object, "Log", in the order they were made.
QUARNLOG_API std::vector<std::string>& FakeLogCalls();

#endif
