#include "platform/TZWatch.h"

#ifdef _WIN32

namespace schedconv::platform {

bool TZWatch::Changed() {
    const bool first = !m_Seen;
    m_Seen = true;
    return first;
}

}  // namespace schedconv::platform

#else

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace schedconv::platform {

bool TZWatch::Changed() {
    if (m_Seen && Holds()) {
        return false;
    }
    Take();
    return true;
}

// setenv, unsetenv and putenv each change the environment's array (its address, an entry's
// address or its length), so an array that holds the same entries holds the same TZ entry; a
// string given to putenv may also change in place, so TZ's text is compared too. A larger
// environment is searched for TZ.
bool TZWatch::Holds() const {
    if (!m_ByAddress) {
        const char* const value = std::getenv("TZ");
        return value == nullptr ? m_Value == nullptr
                                : m_Value != nullptr && std::strcmp(value, m_Text) == 0;
    }
    char** const environment = environ;
    if (environment != m_Environment) {
        return false;
    }
    if (environment == nullptr) {
        return true;
    }
    return std::memcmp(environment, m_Entry, (m_Entries + 1) * sizeof(char*)) == 0 &&
           (m_Value == nullptr || std::strcmp(m_Value, m_Text) == 0);
}

// A value too long to be kept leaves nothing seen, so the next call says changed again.
void TZWatch::Take() {
    m_Seen = false;
    const char* const value = std::getenv("TZ");
    if (value != nullptr) {
        const std::size_t length = std::strlen(value);
        if (length >= kMaxValue) {
            return;
        }
        std::memcpy(m_Text, value, length + 1);
    }
    m_Value = value;
    char** const environment = environ;
    std::size_t count = 0;
    while (environment != nullptr && environment[count] != nullptr && count <= kMaxEntries) {
        ++count;
    }
    m_ByAddress = count <= kMaxEntries;
    if (m_ByAddress) {
        m_Environment = environment;
        m_Entries = count;
        if (environment != nullptr) {
            std::memcpy(m_Entry, environment, (count + 1) * sizeof(char*));
        }
    }
    m_Seen = true;
}

}  // namespace schedconv::platform

#endif
