/*
 * Turns a schedule's numbers into one line of catalogue text, mostly by copying a ready-made
 * layout and filling in its open places. MakeShapedRecord first sorts the numbers into a form for
 * interval, days, window and offset. Prepare has to run before Write: it walks EmitText once for
 * every combination of forms with a Builder as the sink, which stores the layouts that Write later
 * looks up by the same four forms. When a layout is unusable or the number is negative, Write
 * walks EmitText again with a PatternSink that formats the real values, so both routes follow one
 * description of the text.
 */
#include "schedconv/TextShapes.h"

#include <cstring>

#include "schedconv/CataloguePatterns.h"
#include "schedconv/RecordRules.h"
#include "schedconv/TextFormat.h"

namespace schedconv::text {
namespace {

// Where a pattern's argument comes from.
struct Argument {
    // PatternSink uses the source to fetch the value from the record. Builder uses it to tell the
    // one number of free width from two-digit values, and a start name from an end name.
    enum class Source : unsigned char { kNumber, kValue, kSign, kStartName, kEndName };
    FormatArg::Kind kind;
    Source source;
    // Read only when the source is kValue; the other factories fill it with kValues, which is
    // never used as an index.
    ShapedRecord::Value value;

    static Argument Number() {
        return {FormatArg::Kind::kInteger, Source::kNumber, ShapedRecord::kValues};
    }
    static Argument Value(ShapedRecord::Value value) {
        return {FormatArg::Kind::kInteger, Source::kValue, value};
    }
    static Argument Sign() {
        return {FormatArg::Kind::kCharacter, Source::kSign, ShapedRecord::kValues};
    }
    static Argument StartName() {
        return {FormatArg::Kind::kText, Source::kStartName, ShapedRecord::kValues};
    }
    static Argument EndName() {
        return {FormatArg::Kind::kText, Source::kEndName, ShapedRecord::kValues};
    }
};

// The text of a record of the given shape, piece by piece, told to `sink`: the one place
// that says which pattern writes which part with which arguments.
template <class Sink>
void EmitText(const ShapedRecord& r, const CataloguePatterns& texts, Sink& sink) {
    using A = Argument;
    // The order of these four blocks is the order of the parts in the text. With Builder as the
    // sink only the four forms of the record matter, since arguments are passed on as descriptions
    // and not as values.
    switch (r.interval) {
        case ShapedRecord::kMinutes:
            sink.Pattern(texts.freqMinutes, {A::Number()});
            break;
        case ShapedRecord::kHours:
            sink.Pattern(texts.freqHours, {A::Number()});
            break;
        default:
            sink.Pattern(texts.freqHoursMinutes,
                         {A::Number(), A::Value(ShapedRecord::kIntervalMinutes)});
            break;
    }
    switch (r.days) {
        case ShapedRecord::kAllWeek:
            sink.Text(texts.fieldSeparator);
            sink.Text(texts.allWeek);
            break;
        case ShapedRecord::kSingleDay:
            sink.Text(texts.fieldSeparator);
            sink.Name(A::StartName());
            break;
        default:
            // No separator is told for a range, unlike the two cases above, so the pattern has to
            // bring its own. The time range and the signed offset below work the same way.
            sink.Pattern(texts.separatedDayRange, {A::StartName(), A::EndName()});
            break;
    }
    if (r.window == ShapedRecord::kAllDay) {
        sink.Text(texts.fieldSeparator);
        sink.Text(texts.allDay);
    } else {
        sink.Pattern(texts.separatedTimeRange,
                     {A::Value(ShapedRecord::kStartHours), A::Value(ShapedRecord::kStartMinutes),
                      A::Value(ShapedRecord::kEndHours), A::Value(ShapedRecord::kEndMinutes)});
    }
    // A record with kNoOffset meets neither branch, and its text ends after the time window.
    if (r.offset == ShapedRecord::kZeroOffset) {
        sink.Text(texts.fieldSeparator);
        sink.Text(texts.gmt);
    } else if (r.offset == ShapedRecord::kOffset) {
        sink.Pattern(texts.separatedGmtOffset, {A::Sign(), A::Value(ShapedRecord::kOffsetHours),
                                                A::Value(ShapedRecord::kOffsetMinutes)});
    }
}

// Writes the pieces with a TextBuilder or a FixedText, arguments taken from the record.
template <class Writer>
class PatternSink {
public:
    PatternSink(const ShapedRecord& record, const CataloguePatterns& texts, Writer& out)
        : m_Record(record), m_Texts(texts), m_Out(out) {}

    template <std::size_t N>
    void Pattern(const FormatPattern& pattern, const Argument (&arguments)[N]) {
        // N comes from the braced list at the call in EmitText, so the array always has as many
        // entries as the call names arguments.
        FormatArg args[N];
        for (std::size_t i = 0; i < N; ++i) {
            args[i] = Resolve(arguments[i]);
        }
        m_Out.AppendFormat(pattern, args);
    }
    void Text(std::string_view text) { m_Out.Append(text); }
    void Name(const Argument& name) { m_Out.Append(Resolve(name).text); }

private:
    // Looks up a day name only when a piece asks for it, so endDay is not used as an index for a
    // whole week or a single day.
    FormatArg Resolve(const Argument& argument) const {
        switch (argument.source) {
            case Argument::Source::kNumber:
                return FormatArg::Integer(m_Record.number);
            case Argument::Source::kValue:
                return FormatArg::Integer(m_Record.values[argument.value]);
            case Argument::Source::kSign:
                return FormatArg::Character(m_Record.sign);
            case Argument::Source::kStartName:
                return FormatArg::Text(m_Texts.dayNames[m_Record.startDay]);
            default:
                return FormatArg::Text(m_Texts.dayNames[m_Record.endDay]);
        }
    }

    const ShapedRecord& m_Record;
    const CataloguePatterns& m_Texts;
    Writer& m_Out;
};

}  // namespace

// Records the pieces into a shape: literal text into the head until the number, then into
// the tail, conversions of known width as open places. Anything else makes the shape
// unusable.
class TextShapes::Builder {
public:
    // Clears whatever an earlier Prepare left in the shape, so its counts and lengths start
    // afresh.
    Builder(Shape& shape, std::size_t nameWidth) : m_Shape(shape), m_NameWidth(nameWidth) {
        m_Shape = Shape{};
    }

    template <std::size_t N>
    void Pattern(const FormatPattern& pattern, const Argument (&arguments)[N]) {
        // Without steps the pattern cannot be taken apart here, so records of this shape are left
        // to WriteWithPatterns.
        if (!pattern.HasSteps()) {
            m_Ok = false;
            return;
        }
        using Op = FormatPattern::Step::Op;
        std::size_t next = 0;
        for (std::size_t s = 0; s < pattern.StepCount(); ++s) {
            const FormatPattern::Step& step = pattern.Steps()[s];
            if (step.op == Op::kLiteral) {
                Text(std::string_view(pattern.Literals() + step.offset, step.length));
                continue;
            }
            if (next == N) {
                continue;  // no argument: the conversion writes nothing
            }
            // The argument is used up even when its kind turns out not to suit the conversion, so
            // the next conversion takes the one after it.
            const Argument& argument = arguments[next++];
            const bool integer = step.op == Op::kInteger || step.op == Op::kTwoDigits;
            const bool text = step.op == Op::kText;
            const bool character = step.op == Op::kCharacter;
            if ((integer && argument.kind != FormatArg::Kind::kInteger) ||
                (text && argument.kind != FormatArg::Kind::kText) ||
                (character && argument.kind != FormatArg::Kind::kCharacter)) {
                continue;  // an argument of another kind: the conversion writes nothing
            }
            if (text) {
                Name(argument);
            } else if (character) {
                OpenSign();
            } else if (argument.source == Argument::Source::kNumber && step.op == Op::kInteger &&
                       !m_HaveNumber) {
                // The number takes no room in the shape. Setting the flag is what ends the head:
                // from here on Put adds to the tail, which WriteShape places right behind however
                // many digits the number has.
                m_HaveNumber = true;
            } else if (argument.source == Argument::Source::kValue && step.op == Op::kTwoDigits) {
                OpenDigits(argument.value);
            } else {
                // Also reached when the number itself is asked for in two digits, or a record
                // value without a fixed width, because WriteShape can produce neither.
                m_Ok = false;  // a second number of varying width
            }
        }
    }
    void Text(std::string_view text) {
        for (const char c : text) {
            Put(c);
        }
    }
    void Name(const Argument& name) {
        // Open comes last, so the room is tested only for a name that could otherwise be recorded.
        if (m_NameWidth == 0 || m_Shape.nameCount == kOtherPlaces || !Open(m_NameWidth)) {
            m_Ok = false;  // day names of differing widths, or no room
            return;
        }
        m_Shape.names[m_Shape.nameCount++] = {static_cast<unsigned char>(m_Shape.tailLength),
                                              name.source == Argument::Source::kEndName,
                                              {}};
        // Skips over the name's characters, leaving a gap in the tail. With names of 3 characters
        // and a tail of length 1, the place is at 1 and the next literal goes to 4.
        m_Shape.tailLength += m_NameWidth;
    }
    void Finish(const CataloguePatterns& texts) {
        // A shape without a number is refused too, since WriteShape always writes one between head
        // and tail.
        m_Shape.usable = m_Ok && m_HaveNumber;
        // The tail is complete: each name place's words take the characters after it.
        for (std::size_t i = 0; m_Shape.usable && i < m_Shape.nameCount; ++i) {
            NamePlace& place = m_Shape.names[i];
            // Words are indexed by the day number itself, 1 to 7, as the day names are, so
            // WriteShape needs no conversion.
            for (int day = 1; day <= 7; ++day) {
                char bytes[8] = {};
                // Keeps the copy inside the tail when the place lies within its last 8 characters;
                // the remaining bytes stay zero. For a 3-character name at 1, the word holds the
                // name and then tail characters 4 to 8, so one 8-byte store writes the name and
                // puts back what already follows it.
                const std::size_t after = kTailRoom - place.position;
                std::memcpy(bytes, m_Shape.tail + place.position, after < 8 ? after : 8);
                std::memcpy(bytes, texts.dayNames[day].data(), m_NameWidth);
                std::memcpy(&place.words[day], bytes, 8);
            }
        }
    }

private:
    // A character that does not fit is dropped and the shape marked unusable, so neither array is
    // overrun and no shortened text is ever written from it.
    void Put(char c) {
        if (!m_HaveNumber) {
            if (m_Shape.headLength == kHeadRoom) {
                m_Ok = false;
                return;
            }
            m_Shape.head[m_Shape.headLength++] = c;
            return;
        }
        if (m_Shape.tailLength == kTailRoom) {
            m_Ok = false;
            return;
        }
        m_Shape.tail[m_Shape.tailLength++] = c;
    }
    // Whether a place of `width` characters can open at the tail's end.
    bool Open(std::size_t width) const {
        // The subtraction cannot wrap, because Put and the places never take the tail beyond
        // kTailRoom. A place before the number is refused, as positions count from the start of
        // the tail.
        return m_HaveNumber && width <= kTailRoom - m_Shape.tailLength;
    }
    void OpenDigits(ShapedRecord::Value value) {
        if (m_Shape.digitsCount == kDigitsPlaces || !Open(2)) {
            m_Ok = false;
            return;
        }
        m_Shape.digits[m_Shape.digitsCount++] = {static_cast<unsigned char>(m_Shape.tailLength),
                                                 static_cast<unsigned char>(value)};
        m_Shape.tailLength += 2;
    }
    void OpenSign() {
        if (m_Shape.signCount == kOtherPlaces || !Open(1)) {
            m_Ok = false;
            return;
        }
        m_Shape.signs[m_Shape.signCount++] = static_cast<unsigned char>(m_Shape.tailLength);
        m_Shape.tailLength += 1;
    }

    Shape& m_Shape;
    std::size_t m_NameWidth;
    bool m_HaveNumber = false;
    // Once false it stays false; later pieces may still be recorded, but Finish leaves the shape
    // unusable.
    bool m_Ok = true;
};

// Splits minutes into hours and minutes and picks the forms, without checking ranges. A freq of 45
// gives kMinutes with number 45, 120 gives kHours with number 2, and 90 gives kHoursMinutes with
// number 1 and 30 interval minutes.
ShapedRecord MakeShapedRecord(const CataloguePatterns& texts, int freq, int startDay, int endDay,
                              int startMin, int endMin, bool gmtTime, int gmtMin) {
    constexpr int kHour = rules::kMinutesPerHour;
    ShapedRecord r;
    if (freq < kHour) {
        r.interval = ShapedRecord::kMinutes;
        r.number = freq;
    } else {
        r.interval = freq % kHour == 0 ? ShapedRecord::kHours : ShapedRecord::kHoursMinutes;
        r.number = freq / kHour;
    }
    // Set for every interval form, though EmitText asks for it only with hours and minutes
    // together.
    r.values[ShapedRecord::kIntervalMinutes] = freq % kHour;

    // The whole week is tested first, so it wins over the range that the same two days would
    // otherwise give.
    r.days = rules::IsWholeWeek(startDay, endDay) ? ShapedRecord::kAllWeek
             : startDay == endDay                 ? ShapedRecord::kSingleDay
                                                  : ShapedRecord::kDayRange;
    r.startDay = startDay;
    r.endDay = endDay;

    r.window =
        rules::IsWholeDay(startMin, endMin) ? ShapedRecord::kAllDay : ShapedRecord::kTimeRange;
    r.values[ShapedRecord::kStartHours] = startMin / kHour;
    r.values[ShapedRecord::kStartMinutes] = startMin % kHour;
    r.values[ShapedRecord::kEndHours] = endMin / kHour;
    r.values[ShapedRecord::kEndMinutes] = endMin % kHour;

    // The sign is split off before dividing, because division would carry it into both parts. A
    // gmtMin of -330 becomes 330 with the minus text, then 5 hours and 30 minutes.
    const bool negative = gmtMin < 0;
    const int offset = negative ? -gmtMin : gmtMin;
    const std::string_view sign = negative ? texts.minus : texts.plus;
    r.offset = !gmtTime      ? ShapedRecord::kNoOffset
               : gmtMin == 0 ? ShapedRecord::kZeroOffset
                             : ShapedRecord::kOffset;
    // The record holds a single character, so just the first one of the catalogue's sign text is
    // used.
    r.sign = sign.empty() ? '\0' : sign.front();
    r.values[ShapedRecord::kOffsetHours] = offset / kHour;
    r.values[ShapedRecord::kOffsetMinutes] = offset % kHour;
    return r;
}

void TextShapes::Prepare(const CataloguePatterns& texts) noexcept {
    // Only the address is kept, and WriteWithPatterns reads through it later, so the catalogue
    // must outlive this object and stay where it is.
    m_Texts = &texts;
    // Ends as the width shared by all seven names, or 0 if any differs from the first. Once 0 it
    // stays 0, and Builder then refuses every shape that contains a day name.
    m_NameWidth = texts.dayNames[1].size();
    for (unsigned day = 2; day <= 7; ++day) {
        if (texts.dayNames[day].size() != m_NameWidth) {
            m_NameWidth = 0;
        }
    }
    // Days, number and values stay zero here. Builder never reads them, so the zero day is not
    // used to look up a name.
    ShapedRecord r{};
    for (int interval = 0; interval < ShapedRecord::kIntervalForms; ++interval) {
        for (int days = 0; days < ShapedRecord::kDayForms; ++days) {
            for (int window = 0; window < ShapedRecord::kWindowForms; ++window) {
                for (int offset = 0; offset < ShapedRecord::kOffsetForms; ++offset) {
                    r.interval = static_cast<ShapedRecord::Interval>(interval);
                    r.days = static_cast<ShapedRecord::Days>(days);
                    r.window = static_cast<ShapedRecord::Window>(window);
                    r.offset = static_cast<ShapedRecord::Offset>(offset);
                    Builder builder(m_Shapes[interval][days][window][offset], m_NameWidth);
                    EmitText(r, texts, builder);
                    builder.Finish(texts);
                }
            }
        }
    }
}

void TextShapes::Write(const ShapedRecord& record, std::string& text) const {
    // WriteShape gives up before it touches the text, so the fallback starts from an unchanged
    // string.
    if (!WriteShape(record, text)) {
        WriteWithPatterns(record, text);
    }
}

bool TextShapes::WriteShape(const ShapedRecord& record, std::string& text) const {
    const Shape& shape = m_Shapes[record.interval][record.days][record.window][record.offset];
    // The digits below are produced from an unsigned value with no minus sign, so a negative
    // number is left to the patterns.
    if (!shape.usable || record.number < 0) {
        return false;
    }
    // Head, number, then the tail: each copied whole into room to spare, as are the words
    // that write the names.
    char buffer[kHeadRoom + 16 + kTailRoom + 8];
    // The copy has a constant size whatever the head's length. Bytes past headLength are
    // overwritten by the number and the tail or lie beyond the final length.
    std::memcpy(buffer, shape.head, kHeadRoom);
    char* out = buffer + shape.headLength;
    char digits[16];
    char* const digitsEnd = digits + sizeof digits;
    char* first = digitsEnd;
    // Digits are written from the last to the first, so 45 stores '5' and then '4' in front of it.
    // The loop runs at least once, which gives 0 its single digit.
    unsigned number = static_cast<unsigned>(record.number);
    do {
        *--first = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    const std::size_t length = static_cast<std::size_t>(digitsEnd - first);
    CopySmall(out, first, length);
    out += length;
    // Comes after the number because the tail's start depends on the digit count, and before the
    // places because it would overwrite them.
    std::memcpy(out, shape.tail, kTailRoom);
    // Names first, in the order of their places: a name's word may cover the places after
    // it, which are filled after.
    for (std::size_t i = 0; i < shape.nameCount; ++i) {
        const NamePlace& place = shape.names[i];
        // The store may run past the tail's end for a name near it; the 8 spare bytes at the end
        // of the buffer take the excess.
        std::memcpy(out + place.position, &place.words[place.end ? record.endDay : record.startDay],
                    8);
    }
    for (std::size_t i = 0; i < shape.digitsCount; ++i) {
        const DigitsPlace& place = shape.digits[i];
        std::memcpy(out + place.position, DigitPair(record.values[place.value]), 2);
    }
    for (std::size_t i = 0; i < shape.signCount; ++i) {
        out[shape.signs[i]] = record.sign;
    }
    // out still points at the start of the tail, so the length is head, digits and tail together,
    // and the spare bytes copied behind them are left out.
    AssignText(text, buffer, static_cast<std::size_t>(out - buffer) + shape.tailLength);
    return true;
}

void TextShapes::WriteWithPatterns(const ShapedRecord& record, std::string& text) const {
    const CataloguePatterns& texts = *m_Texts;
    // A longestText of 0 gives no bound to rely on, so such a catalogue goes through the
    // TextBuilder below instead of the fixed buffer.
    if (texts.longestText != 0) {
        // Every text of this catalogue fits: written with no room checks.
        char buffer[CataloguePatterns::kFixedTextRoom];
        FixedText out(buffer);
        PatternSink<FixedText> sink(record, texts, out);
        EmitText(record, texts, sink);
        out.AssignTo(text);
        return;
    }
    TextBuilder out;
    // The same sink and the same walk as above; only the writer differs, so both branches tell the
    // same pieces in the same order.
    PatternSink<TextBuilder> sink(record, texts, out);
    EmitText(record, texts, sink);
    out.AssignTo(text);
}

}  // namespace schedconv::text
