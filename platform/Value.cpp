/*
 * Gives Value its conversions, equality and the two orderings used to search and sort. A BLOB goes
 * through charsOf and readsAsText wherever text is read, so only equality tells it from text. Text
 * turns into numbers through parseNumber; two integers stay exact wherever they meet.
 */
#include "platform/Value.h"

#include "platform/TextFold.h"
#include "platform/TextTrim.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tv {
namespace {

std::string_view trimTrailingBlanks(std::string_view s)
{
    // Only the blank counts, not tabs: fixed-length fields are padded with blanks.
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The text of a Text value, the bytes of a Blob: a BLOB reads as the text of its bytes.
const std::string& charsOf(const Value& v)
{
    return v.isBlob() ? v.bytes() : v.text();
}

bool readsAsText(const Value& v)
{
    return v.isText() || v.isBlob();
}

// Callers pass both sides already read as doubles; two integers still keep all 64 bits:
// 9007199254740993 and 9007199254740992 differ, though their doubles are equal.
int compareNumbers(const Value& a, double ad, const Value& b, double bd)
{
    // Two integers compare exactly; doubles lose precision beyond 2^53.
    if (a.kind() == Value::Kind::Integer && b.kind() == Value::Kind::Integer)
        return a.integer() < b.integer() ? -1 : (a.integer() > b.integer() ? 1 : 0);
    return ad < bd ? -1 : (ad > bd ? 1 : 0);
}

} // namespace

std::optional<double> parseNumber(std::string_view text)
{
    text = trimBlanks(text);
    // std::from_chars takes a leading minus but not a plus, so "+1.5" loses its plus first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // "1,5" stops at the comma and "1e999" overflows, both giving nullopt; "inf" parses but is not
    // finite.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string formatDoubleExact(double v)
{
    char buf[64];
    // Without a precision std::to_chars writes the shortest text that reads back to the same
    // double.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Value::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return std::to_string(integer());
    case Kind::Real: {
        char buf[64];
        // Large values switch to exponent form: 1e20 gives "1e+20".
        const auto res =
            std::to_chars(buf, buf + sizeof buf, real(), std::chars_format::general, 15);
        return std::string(buf, res.ptr);
    }
    case Kind::Text:
        return text();
    case Kind::Blob:
        return bytes();
    }
    return {};
}

std::optional<double> Value::asNumber() const
{
    switch (kind()) {
    case Kind::Integer:
        return static_cast<double>(integer());
    case Kind::Real:
        return real();
    case Kind::Text:
    case Kind::Blob:
        return parseNumber(charsOf(*this));
    case Kind::Null:
        break;
    }
    return std::nullopt;
}

double Value::toDouble() const
{
    return asNumber().value_or(0.0);
}

std::int64_t Value::toInt() const
{
    if (kind() == Kind::Integer)
        return integer();
    // Text is first tried as a whole integer so that long numbers keep every digit; " 2.5" stops
    // at the dot, falls to the double 2.5 and rounds to 2.
    if (readsAsText(*this)) {
        // Whole numbers in text keep all 64 bits.
        const std::string_view t = trimBlanks(charsOf(*this));
        std::int64_t i = 0;
        const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
        if (ec == std::errc() && ptr == t.data() + t.size() && !t.empty())
            return i;
    }
    const double d = toDouble();
    if (std::isnan(d))
        return 0;
    // The default rounding mode rounds halves to even.
    const double r = std::nearbyint(d);
    // 9.2233720368547758e18 is 2^63; converting a double outside the 64-bit range is undefined, so
    // it clamps first.
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

bool Value::toBool() const
{
    if (readsAsText(*this)) {
        const std::string_view t = trimBlanks(charsOf(*this));
        if (equalsNoCase(t, "true"))
            return true;
        if (equalsNoCase(t, "false"))
            return false;
    }
    if (kind() == Kind::Integer)
        return integer() != 0;
    return toDouble() != 0.0;
}

const std::string& Value::text() const
{
    static const std::string empty;
    // The variant's index order matches Kind, so index 3 is the string and 4 the Bytes.
    return kind() == Kind::Text ? std::get<3>(data_) : empty;
}

Value Value::blob(std::string bytes)
{
    Value v;
    v.data_ = Bytes{std::move(bytes)};
    return v;
}

const std::string& Value::bytes() const
{
    static const std::string empty;
    return kind() == Kind::Blob ? std::get<4>(data_).data : empty;
}

bool Value::operator==(const Value& other) const
{
    if (isNumber() && other.isNumber()) {
        if (kind() == Kind::Integer && other.kind() == Kind::Integer)
            return integer() == other.integer();
        // An integer against a double compares as doubles, so integers beyond 2^53 can equal a
        // nearby double.
        return toDouble() == other.toDouble();
    }
    if (kind() != other.kind())
        return false;
    return kind() == Kind::Null || charsOf(*this) == charsOf(other);
}

std::optional<int> compareForSearch(const Value& field, const Value& other,
                                    bool ignoreTrailingBlanks)
{
    if (field.isNull() || other.isNull())
        return std::nullopt;
    // A number against a number, or against text that reads as one (Surface = '0' on a number
    // field, Nummer = 3 on a text field holding "3"), compares as numbers.
    if (field.isNumber() || other.isNumber()) {
        // Text "3" against the integer 3 compares as numbers; two texts never enter here, so "10"
        // comes before "9".
        const auto a = field.asNumber();
        const auto b = other.asNumber();
        if (a && b)
            return compareNumbers(field, *a, other, *b);
    }
    std::string_view a = charsOf(field);
    std::string_view b = charsOf(other);
    std::string aText;
    std::string bText;
    // A number that met text reading as no number turns into its text: 12 against "abc" compares
    // "12" with "abc".
    if (!readsAsText(field)) {
        aText = field.toString();
        a = aText;
    }
    if (!readsAsText(other)) {
        bText = other.toString();
        b = bText;
    }
    if (ignoreTrailingBlanks) {
        a = trimTrailingBlanks(a);
        b = trimTrailingBlanks(b);
    }
    return compareNoCase(a, b);
}

int compareForSort(const Value& a, const Value& b)
{
    // Kinds rank first, so the text "5" sorts after every number, even 100.
    const auto rank = [](const Value& v) { return v.isNull() ? 0 : (v.isNumber() ? 1 : 2); };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.isNull())
        return 0;
    if (a.isNumber())
        return compareNumbers(a, a.toDouble(), b, b.toDouble());
    return compareNoCase(charsOf(a), charsOf(b));
}

} // namespace tv
