// Whole schedule texts prepared by shape: for each choice of interval, day, window and offset
// forms, the text the catalogue's patterns write, with the places of the record's values left
// open. A valid record's text is then one copy, its one number of varying width, and the open
// places filled. Shapes the catalogue does not allow to prepare this way (a second number of
// varying width, day names of differing widths, texts too long) are left to the patterns.
#ifndef SCHEDCONV_SCHEDCONV_TEXTSHAPES_H
#define SCHEDCONV_SCHEDCONV_TEXTSHAPES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace schedconv::text {

struct CataloguePatterns;

// The parts of a valid record that choose its text's shape, and the values that fill it.
struct ShapedRecord {
    enum Interval { kMinutes, kHours, kHoursMinutes, kIntervalForms };
    enum Days { kAllWeek, kSingleDay, kDayRange, kDayForms };
    enum Window { kAllDay, kTimeRange, kWindowForms };
    enum Offset { kNoOffset, kZeroOffset, kOffset, kOffsetForms };
    // Values by the place they fill; each is 0 to 99 for a valid record.
    enum Value {
        kIntervalMinutes,
        kStartHours,
        kStartMinutes,
        kEndHours,
        kEndMinutes,
        kOffsetHours,
        kOffsetMinutes,
        kValues
    };

    Interval interval;
    Days days;
    Window window;
    Offset offset;
    int number;  // the interval's first number: minutes, or hours
    int values[kValues];
    char sign;
    int startDay;
    int endDay;
};

// The shape and values of a valid record's text.
ShapedRecord MakeShapedRecord(const CataloguePatterns& texts, int freq, int startDay, int endDay,
                              int startMin, int endMin, bool gmtTime, int gmtMin);

class TextShapes {
public:
    // Prepares every shape the catalogue allows; `texts` must outlive this object.
    void Prepare(const CataloguePatterns& texts) noexcept;

    // Replaces text's content with the record's text: from its prepared shape, or else
    // written with the patterns.
    void Write(const ShapedRecord& record, std::string& text) const;
    // The same written with the patterns alone, prepared shape or not.
    void WriteWithPatterns(const ShapedRecord& record, std::string& text) const;

private:
    static constexpr std::size_t kHeadRoom = 16;  // copied whole
    static constexpr std::size_t kTailRoom = 96;  // copied whole

    // Open places by kind, each at its position in the tail.
    struct DigitsPlace {
        unsigned char position;
        unsigned char value;  // ShapedRecord::Value
    };
    struct NamePlace {
        unsigned char position;
        bool end;  // the end day's name; otherwise the start day's
        // By day, the eight characters from the place on: the day's name, then the tail's
        // own characters after it, so that one store writes the name.
        std::uint64_t words[8];
    };
    static constexpr std::size_t kDigitsPlaces = 8;
    static constexpr std::size_t kOtherPlaces = 2;
    struct Shape {
        char head[kHeadRoom];  // the text before the number
        std::size_t headLength;
        char tail[kTailRoom];  // the text after it, places open
        std::size_t tailLength;
        DigitsPlace digits[kDigitsPlaces];  // two digits each
        std::size_t digitsCount;
        unsigned char signs[kOtherPlaces];  // the offset's sign character
        std::size_t signCount;
        NamePlace names[kOtherPlaces];
        std::size_t nameCount;
        bool usable;
    };
    class Builder;
    bool WriteShape(const ShapedRecord& record, std::string& text) const;

    const CataloguePatterns* m_Texts = nullptr;
    std::size_t m_NameWidth = 0;
    Shape m_Shapes[ShapedRecord::kIntervalForms][ShapedRecord::kDayForms]
                  [ShapedRecord::kWindowForms][ShapedRecord::kOffsetForms] = {};
};

}  // namespace schedconv::text

#endif  // SCHEDCONV_SCHEDCONV_TEXTSHAPES_H
