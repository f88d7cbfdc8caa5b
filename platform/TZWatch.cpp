#include "platform/TZWatch.h"

#ifndef _WIN32

#include <cstdlib>

namespace schedconv::platform {

// TZ's entry is beyond the entries kept, or TZ is unset in a larger environment.
bool TZWatch::Searched() const {
    const char* const value = std::getenv("TZ");
    return value == nullptr ? m_Value == nullptr
                            : m_Value != nullptr && std::strcmp(value, m_Text) == 0;
}

// setenv and putenv replace TZ's entry where it stands or put a new one at the end (the array
// perhaps moved or grown in place), and unsetenv moves the later entries down: so while the
// entries up to TZ's first one are those seen, TZ's value is; without TZ, an unsetenv of
// another variable and a variable set again can bring back the length and the last entries
// around a new TZ, so all entries and the closing null pointer are compared. Compared in
// order, an array that shrank in place differs at its null pointer before its end is passed.
// A string given to putenv may change in place, so TZ's text is compared too.
// A value too long to be kept leaves nothing seen, so the next call says changed again.
void TZWatch::Take() {
    m_Mode = kNothingSeen;
    char** const environment = environ;
    // TZ's first entry, as getenv finds it.
    std::size_t count = 0;
    const char* value = nullptr;
    while (environment != nullptr && environment[count] != nullptr) {
        const char* const entry = environment[count];
        if (entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '=') {
            value = entry + 3;
            break;
        }
        ++count;
    }
    if (value != nullptr) {
        const std::size_t length = std::strlen(value);
        if (length >= kMaxValue) {
            return;
        }
        std::memcpy(m_Text, value, length + 1);
    }
    m_Value = value;
    // Through TZ's entry, or through the closing null pointer without TZ.
    const std::size_t compared = environment == nullptr ? 0 : count + 1;
    if (compared > kMaxEntries + 1) {
        m_Mode = kBySearch;
        return;
    }
    m_Environment = environment;
    m_Compared = compared;
    if (compared != 0) {
        std::memcpy(m_Entry, environment, compared * sizeof(char*));
    }
    m_Mode = kByAddress;
}

}  // namespace schedconv::platform

#endif
