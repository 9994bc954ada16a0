/*
 * Checks how Value converts between text, numbers, booleans and bytes, and how it compares for
 * equality, search and sort. Also checks that valueForField converts a value to its field's type
 * or throws DbError, and that fieldTypeFromDeclared maps declared column types to FieldType
 * values.
 */
#include "platform/Value.h"
#include "platform/DbError.h"
#include "platform/Field.h"

#include <gtest/gtest.h>

using tv::FieldInfo;
using tv::FieldType;
using tv::Value;

TEST(ValueConversion, NumbersBecomeTextWithAPointAndFifteenDigits)
{
    // toString keeps fifteen significant digits, so the rounding noise of 0.1 + 0.2 disappears.
    // formatDoubleExact keeps it, as the last expectation shows.
    EXPECT_EQ(Value(0.1 + 0.2).toString(), "0.3");
    EXPECT_EQ(Value(-48.5).toString(), "-48.5");
    EXPECT_EQ(Value(270).toString(), "270");
    EXPECT_EQ(Value(15.0).toString(), "15");
    EXPECT_EQ(Value().toString(), "");
    EXPECT_EQ(tv::formatDoubleExact(0.1 + 0.2), "0.30000000000000004");
}

TEST(ValueConversion, TextReadsAsNumberOnlyWhenItIsOne)
{
    EXPECT_EQ(Value(" 12.5 ").toDouble(), 12.5);
    EXPECT_EQ(Value("+3").toInt(), 3);
    EXPECT_EQ(Value("1e3").toDouble(), 1000.0);
    // A comma is not a decimal point here, and text that is not a number converts to 0.0 instead
    // of throwing.
    EXPECT_EQ(Value("12,5").toDouble(), 0.0);
    EXPECT_FALSE(Value("12abc").asNumber());
    EXPECT_FALSE(Value("nan").asNumber());
    EXPECT_FALSE(Value("").asNumber());
    // 9007199254740993 is 2^53 + 1, which no double can hold, so the text must be read as an
    // integer and not through a double.
    EXPECT_EQ(Value("9007199254740993").toInt(), 9007199254740993); // beyond a double
}

TEST(ValueConversion, WholeNumbersRoundHalvesToEvenAsVbDoes)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(Value(2.5).toInt(), 2);
    EXPECT_EQ(Value(3.5).toInt(), 4);
    EXPECT_EQ(Value(-2.5).toInt(), -2);
    // A value beyond the int64 range saturates at the maximum rather than overflowing.
    EXPECT_EQ(Value(1e300).toInt(), std::numeric_limits<std::int64_t>::max());
}

TEST(ValueConversion, BooleansAreAnythingButZero)
{
    EXPECT_TRUE(Value(-1).toBool());
    EXPECT_TRUE(Value(1).toBool());
    EXPECT_FALSE(Value(0).toBool());
    EXPECT_TRUE(Value("True").toBool());
    EXPECT_FALSE(Value("FALSE").toBool());
    EXPECT_FALSE(Value().toBool());
    EXPECT_EQ(Value(true), Value(1));
}

TEST(ValueComparison, EqualityIsExactButNumbersMeetAcrossKinds)
{
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value("2"), Value(2));
    EXPECT_NE(Value("abc"), Value("ABC"));
    // A default Value and one built from nullptr are the same null, but null is not the empty
    // string.
    EXPECT_EQ(Value(), Value(nullptr));
    EXPECT_NE(Value(), Value(""));
}

TEST(ValueComparison, SearchIgnoresCaseAndComparesNumbersAsNumbers)
{
    // compareForSearch returns an optional, and its case folding reaches non-ASCII letters such as
    // Ö.
    EXPECT_EQ(tv::compareForSearch("Öhringen", "öHRINGEN"), 0);
    EXPECT_LT(*tv::compareForSearch("alpha", "Bravo"), 0);
    EXPECT_GT(*tv::compareForSearch(10, "9"), 0); // not "10" < "9"
    // The third argument decides whether trailing spaces are ignored.
    EXPECT_EQ(tv::compareForSearch("demo.bmp   ", "demo.bmp", true), 0);
    EXPECT_NE(tv::compareForSearch("demo.bmp   ", "demo.bmp", false), 0);
    // Two nulls give no result at all, not equality.
    EXPECT_FALSE(tv::compareForSearch(Value(), Value()));
    // In sort order null comes before 0, and numbers come before text.
    EXPECT_LT(tv::compareForSort(Value(), 0), 0);
    EXPECT_LT(tv::compareForSort(99, "a"), 0);
}

TEST(ValueComparison, BytesReadAsTheirTextButEqualOnlyTheSameBytes)
{
    const Value bytes = Value::blob("Öhringen");
    EXPECT_TRUE(bytes.isBlob());
    EXPECT_FALSE(bytes.isText());
    EXPECT_EQ(bytes.toString(), "Öhringen");
    EXPECT_EQ(Value::blob(" 12.5 ").toDouble(), 12.5);
    EXPECT_EQ(Value::blob("9007199254740993").toInt(), 9007199254740993);
    EXPECT_TRUE(Value::blob("True").toBool());
    EXPECT_FALSE(Value::blob("12abc").asNumber());
    EXPECT_EQ(bytes, Value::blob("Öhringen"));
    // Bytes convert like their text, but are never equal to a text value with the same content.
    EXPECT_NE(bytes, Value("Öhringen")); // as in the data file
    EXPECT_NE(Value::blob(""), Value());
    EXPECT_NE(Value::blob("12"), Value(12));
    EXPECT_EQ(tv::compareForSearch(bytes, "öHRINGEN"), 0);
    EXPECT_GT(*tv::compareForSearch(Value::blob("10"), 9), 0);
    EXPECT_EQ(tv::compareForSort(bytes, "öhringen"), 0);
    EXPECT_LT(tv::compareForSort(99, Value::blob("a")), 0);
}

TEST(FieldAssignment, ValuesAreConvertedForTheirField)
{
    const auto field = [](FieldType type, int size = 0) {
        FieldInfo f;
        f.name = "f";
        f.type = type;
        f.size = size;
        return f;
    };
    EXPECT_EQ(tv::valueForField(field(FieldType::Long), "42"), Value(42));
    // 41.5 rounds half to even and becomes 42.
    EXPECT_EQ(tv::valueForField(field(FieldType::Long), 41.5), Value(42));
    // 3e9 is outside the Long range and -32769 is below SmallInt, so both throw instead of
    // wrapping.
    EXPECT_THROW(tv::valueForField(field(FieldType::Long), 3e9), tv::DbError);
    EXPECT_THROW(tv::valueForField(field(FieldType::SmallInt), -32769), tv::DbError);
    // A Single field stores float precision, so 0.1 comes back as the float nearest to it.
    EXPECT_EQ(tv::valueForField(field(FieldType::Single), 0.1), Value(double(0.1f)));
    EXPECT_EQ(tv::valueForField(field(FieldType::Double), "0.1"), Value(0.1));
    EXPECT_THROW(tv::valueForField(field(FieldType::Double), "zehn"), tv::DbError);
    EXPECT_EQ(tv::valueForField(field(FieldType::VarChar, 5), 12.5), Value("12.5"));
    // The size counts characters, not bytes: "Höhe!" is five characters in six UTF-8 bytes, so it
    // fits a size of 5 but not 4.
    EXPECT_EQ(tv::valueForField(field(FieldType::VarChar, 5), "Höhe!"), Value("Höhe!"));
    EXPECT_THROW(tv::valueForField(field(FieldType::VarChar, 4), "Höhe!"), tv::DbError);
    // Char fields are padded with spaces up to their size.
    EXPECT_EQ(tv::valueForField(field(FieldType::Char, 4), "Öl"), Value("Öl  "));
    // Any nonzero number is true and is stored as 1; text that is neither a number nor a boolean
    // word throws.
    EXPECT_EQ(tv::valueForField(field(FieldType::Boolean), -1), Value(1));
    EXPECT_THROW(tv::valueForField(field(FieldType::Boolean), "ja"), tv::DbError);
    EXPECT_THROW(tv::valueForField(field(FieldType::Boolean), Value::blob("ja")), tv::DbError);
    EXPECT_EQ(tv::valueForField(field(FieldType::DateTime), Value::blob("2024-05-01")),
              Value("2024-05-01"));
    EXPECT_TRUE(tv::valueForField(field(FieldType::Long), Value()).isNull());
}

TEST(FieldAssignment, DeclaredTypesMapToFieldTypes)
{
    struct Case
    {
        const char* declared;
        FieldType type;
    };
    const Case cases[] = {
        {"VARCHAR(30)", FieldType::VarChar}, {"integer", FieldType::Long},
        {"SMALLINT", FieldType::SmallInt},   {"REAL", FieldType::Single},
        {"DOUBLE", FieldType::Double},       {"BOOLEAN", FieldType::Boolean},
        {"DATETIME", FieldType::DateTime},   {"TEXT", FieldType::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        FieldType t{};
        int size = 0;
        EXPECT_TRUE(tv::fieldTypeFromDeclared(c.declared, t, size));
        EXPECT_EQ(t, c.type);
    }
    FieldType t{};
    int size = 0;
    // The size in parentheses comes back through the out parameter.
    ASSERT_TRUE(tv::fieldTypeFromDeclared("VARCHAR(30)", t, size));
    EXPECT_EQ(size, 30);
    // An empty declared type is not recognised.
    EXPECT_FALSE(tv::fieldTypeFromDeclared("", t, size));
}
