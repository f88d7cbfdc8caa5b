// Whether the process's TZ setting changed since a caller last looked, so that answers that
// depend on it can be remembered per thread and given again while it holds.
#ifndef SCHEDCONV_PLATFORM_TZWATCH_H
#define SCHEDCONV_PLATFORM_TZWATCH_H

#include <cstddef>

#ifndef _WIN32
#include <unistd.h>

#include <cstring>
#endif

namespace schedconv::platform {

// Trivial, so that a thread_local one needs no construction: its zero state has seen nothing.
// On POSIX it watches the environment's TZ, as the C library's zone functions read it; on
// Windows nothing, as the system's zone functions read no environment variable.
class TZWatch {
public:
    // True at the first call and whenever TZ may have been set, changed or unset since the
    // previous one (by setenv, unsetenv, putenv or a change of a string given to putenv);
    // false only when it surely was not.
    bool Changed();
    // True only when TZ surely did not change since the previous call to Changed, which it
    // does not count as a call.
    bool Holds() const;

private:
    bool Searched() const;
    void Take();

    static constexpr std::size_t kMaxEntries = 128;
    static constexpr std::size_t kMaxValue = 256;

    enum Mode : unsigned char { kNothingSeen = 0, kByAddress, kBySearch };

    Mode m_Mode;             // how the setting of the previous call is compared
    char** m_Environment;    // the environment's array
    std::size_t m_Compared;  // its leading entries compared by address
    char* m_Entry[kMaxEntries + 1];
    const char* m_Value;     // TZ's value, inside its entry; nullptr when TZ is not set
    char m_Text[kMaxValue];  // TZ's value as text
};

#ifdef _WIN32

inline bool TZWatch::Changed() {
    const bool first = m_Mode == kNothingSeen;
    m_Mode = kByAddress;
    return first;
}

inline bool TZWatch::Holds() const {
    return m_Mode != kNothingSeen;
}

#else

// Inline, as they run at every remembered answer.
inline bool TZWatch::Holds() const {
    if (m_Mode != kByAddress) {
        return m_Mode == kBySearch && Searched();
    }
    char** const environment = environ;
    return environment == m_Environment &&
           (m_Compared == 0 ||
            std::memcmp(environment, m_Entry, m_Compared * sizeof(char*)) == 0) &&
           (m_Value == nullptr || std::strcmp(m_Value, m_Text) == 0);
}

inline bool TZWatch::Changed() {
    if (Holds()) {
        return false;
    }
    Take();
    return true;
}

#endif

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_TZWATCH_H
