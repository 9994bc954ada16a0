/*
 * Fits values to the fields they are written into and reads field types from SQL column
 * declarations. valueForField picks a check by the field's type: texts are limited to the field's
 * size in characters, integers to the type's range, and floats to float range. Values of other
 * types keep their kind after a plain check. Every refusal goes through doesNotFit as a DbError
 * naming the field, and Null passes through unchanged.
 */
#include "platform/Field.h"

#include "platform/DbError.h"
#include "platform/TextFold.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace tv {
namespace {

// Only ASCII letters change, so UTF-8 multibyte sequences are copied as they are.
std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Reads the digits right after the first '(': "VARCHAR(40)" gives 40, while "CHAR( 40)" gives 0
// because the space ends the digits. Past a billion it returns 0, so int never overflows.
int lengthInParentheses(std::string_view decl)
{
    const auto open = decl.find('(');
    if (open == std::string_view::npos)
        return 0;
    int n = 0;
    for (size_t i = open + 1; i < decl.size() && decl[i] >= '0' && decl[i] <= '9'; ++i) {
        n = n * 10 + (decl[i] - '0');
        if (n > 1000000000)
            return 0;
    }
    return n;
}

[[noreturn]] void doesNotFit(const FieldInfo& field, const std::string& why)
{
    throw DbError("value does not fit field " + field.name + ": " + why);
}

double numberFor(const FieldInfo& field, const Value& v)
{
    const auto n = v.asNumber();
    if (!n)
        doesNotFit(field, "not a number: \"" + v.toString() + "\"");
    return *n;
}

// Integer values are taken as they are. Other values are rounded and range-checked while still
// double, so the cast to int64 only sees values within range.
Value integerFor(const FieldInfo& field, const Value& v, std::int64_t lo, std::int64_t hi)
{
    std::int64_t i = 0;
    if (v.kind() == Value::Kind::Integer) {
        i = v.integer();
    } else {
        const double d = std::nearbyint(numberFor(field, v)); // halves to even, as CLng
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
            doesNotFit(field, "overflow");
        i = static_cast<std::int64_t>(d);
    }
    if (i < lo || i > hi)
        doesNotFit(field, "overflow");
    return Value(i);
}

// Size counts characters, not bytes, and 0 means no limit. A Char field of size 5 turns "ab" into
// "ab   ".
Value textFor(const FieldInfo& field, const Value& v)
{
    std::string text = v.toString();
    if (field.size > 0) {
        const std::size_t n = characterCount(text);
        if (n > static_cast<std::size_t>(field.size))
            doesNotFit(field, "text longer than " + std::to_string(field.size) + " characters");
        if (field.type == FieldType::Char)
            text.append(static_cast<std::size_t>(field.size) - n, ' ');
    }
    return Value(std::move(text));
}

} // namespace

// Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts once.
std::size_t characterCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

// Order matters: SMALLINT is tested before INT, which it contains. "BIGINT" and "POINT" both
// contain INT and give Long. A blank declaration returns false and leaves `type` unchanged.
bool fieldTypeFromDeclared(std::string_view declared, FieldType& type, int& size)
{
    const std::string d = upperAscii(declared);
    size = 0;
    if (d.find_first_not_of(' ') == std::string::npos)
        return false;
    const auto has = [&d](const char* word) { return d.find(word) != std::string::npos; };
    // "VARCHAR(20)" gives VarChar of size 20, and "TEXT" gives Text of size 0. A declaration never
    // yields Char here.
    if (has("CHAR") || has("CLOB") || has("TEXT") || has("STRING")) {
        size = lengthInParentheses(d);
        type = size > 0 ? FieldType::VarChar : FieldType::Text;
    } else if (has("BOOL") || has("BIT")) {
        type = FieldType::Boolean;
    } else if (has("DATE") || has("TIME")) {
        type = FieldType::DateTime;
    } else if (has("SMALLINT") || has("TINYINT")) {
        type = FieldType::SmallInt;
    } else if (has("INT")) {
        type = FieldType::Long;
    } else if (has("DOUBLE") || has("FLOAT")) {
        type = FieldType::Double;
    } else if (has("REAL") || has("SINGLE")) {
        type = FieldType::Single;
    } else {
        type = FieldType::Double; // NUMERIC, DECIMAL, CURRENCY
    }
    return true;
}

Value valueForField(const FieldInfo& field, const Value& v)
{
    if (v.isNull())
        return v;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::VarChar:
    case FieldType::Char:
        return textFor(field, v);
    case FieldType::SmallInt:
        return integerFor(field, v, INT16_MIN, INT16_MAX);
    case FieldType::Long:
        // An autonumber read from the database can exceed 32 bits; so can a value given here.
        return integerFor(field, v, field.autoIncrement ? INT64_MIN : INT32_MIN,
                          field.autoIncrement ? INT64_MAX : INT32_MAX);
    // Keeps only float precision but stores the result as a double.
    case FieldType::Single: {
        const double d = numberFor(field, v);
        if (std::fabs(d) > FLT_MAX)
            doesNotFit(field, "overflow");
        return Value(static_cast<double>(static_cast<float>(d)));
    }
    case FieldType::Double:
        return Value(numberFor(field, v));
    // Numbers of any kind pass to toBool; text must read as a number or as true or false in any
    // case.
    case FieldType::Boolean:
        // A BLOB counts as the text of its bytes, here and for a date.
        if ((v.isText() || v.isBlob()) && !v.asNumber() && !equalsNoCase(v.toString(), "true") &&
            !equalsNoCase(v.toString(), "false"))
            doesNotFit(field, "not a boolean: \"" + v.toString() + "\"");
        return Value(v.toBool() ? 1 : 0);
    case FieldType::DateTime:
        if (!v.isText() && !v.isBlob())
            doesNotFit(field, "a date is text");
        return Value(v.toString());
    }
    return v;
}

} // namespace tv
