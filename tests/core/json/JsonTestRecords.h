/*
 * Sample records for the JSON tests: a flat one, one that uses the different member kinds, and a
 * small family with a common base. Each record lists its members in a static visitor function, and
 * this one list supplies the names and the order of the written text. Plain records state their
 * type name as a constant, while the family declares its types through a macro. The enumeration
 * gets its texts from a specialisation at the end.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonSerializable.h"
#include "core/util/Color32.h"
#include "core/util/EnumNames.h"

namespace vocarix::json_test {

// The gap before 5 keeps value and position apart: Triangle is the third entry but has the value
// 5.
enum class ETestShape { Circle = 0, Square = 1, Triangle = 5 };

struct Inner {
    // Defaults differ from empty, zero and false, so a test can tell a kept default from a cleared
    // member.
    std::string Text = "inner";
    int Number = 7;
    bool Flag = true;

    static constexpr std::string_view JsonTypeName = "Inner";
    // Self is deduced from the argument, const or not, so one member list can serve both writing
    // and reading.
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Text", self.Text);
        visit("Number", self.Number);
        visit("Flag", self.Flag);
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};

// One member of every kind the converter handles.
struct AllKinds {
    std::string Text = "text";
    std::optional<std::string> OptionalText;
    bool Flag = false;
    int Int32 = -5;
    std::int64_t Int64 = 1234567890123LL;
    float Single = 0.25f;
    // Has no finite binary or decimal form, so it shows whether enough digits are written.
    double Double = 1.0 / 3.0;
    ETestShape Shape = ETestShape::Square;
    Color32 Color{220, 20, 60, 255};
    Inner Nested;
    // Each default-constructed record gets its own Inner, but copies of a record share it.
    std::shared_ptr<Inner> Shared = std::make_shared<Inner>();
    std::vector<int> Numbers{1, 2};
    std::vector<Inner> Inners;
    std::vector<std::string> Texts{"a"};

    static constexpr std::string_view JsonTypeName = "AllKinds";
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        // Tests compare the exact text, so reordering or renaming these calls changes the expected
        // output.
        visit("Text", self.Text);
        visit("OptionalText", self.OptionalText);
        visit("Flag", self.Flag);
        visit("Int32", self.Int32);
        visit("Int64", self.Int64);
        visit("Single", self.Single);
        visit("Double", self.Double);
        visit("Shape", self.Shape);
        visit("Color", self.Color);
        visit("Nested", self.Nested);
        visit("Shared", self.Shared);
        visit("Numbers", self.Numbers);
        visit("Inners", self.Inners);
        visit("Texts", self.Texts);
    }
};

// Written out because a defaulted comparison would compare the addresses in Shared, and a record
// that was read back owns a different object. A new member has to be added here too, or round-trip
// tests would not notice its loss.
inline bool operator==(const AllKinds& a, const AllKinds& b) {
    // Equal when both pointers are null or both are set with equal contents; a null on one side
    // only makes the records differ.
    auto sharedEqual = (a.Shared == nullptr && b.Shared == nullptr) || (a.Shared && b.Shared && *a.Shared == *b.Shared);
    return a.Text == b.Text && a.OptionalText == b.OptionalText && a.Flag == b.Flag && a.Int32 == b.Int32 &&
           a.Int64 == b.Int64 && a.Single == b.Single && a.Double == b.Double && a.Shape == b.Shape &&
           a.Color == b.Color && a.Nested == b.Nested && sharedEqual && a.Numbers == b.Numbers &&
           a.Inners == b.Inners && a.Texts == b.Texts;
}

// A small polymorphic family: TestMessage <- TestPing, TestMessage <- TestPong; TestOther stands apart.
struct TestMessage : JsonSerializable {
    // Takes the record and its direct base; the tests expect the first name as the text of
    // "$type".
    VOCARIX_JSON_SERIALIZABLE(TestMessage, JsonSerializable)
    int Id = 0;
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Id", self.Id);
    }
};

struct TestPing : TestMessage {
    VOCARIX_JSON_SERIALIZABLE(TestPing, TestMessage)
    std::string Payload;
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        // Its own member goes first and the base's after it, so the text reads "Payload" before
        // "Id".
        visit("Payload", self.Payload);
        TestMessage::VisitJsonMembers(self, visit);
    }
};

struct TestPong : TestMessage {
    VOCARIX_JSON_SERIALIZABLE(TestPong, TestMessage)
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        TestMessage::VisitJsonMembers(self, visit);
    }
};

// Shares only the root with TestMessage, which makes it a known type that is still incompatible.
struct TestOther : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(TestOther, JsonSerializable)
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self&, Visitor&) {}
};

}  // namespace vocarix::json_test

// Links the values to their texts for both directions. A value without an entry, such as 9, is
// written as a number. The specialisation must be visible before code that would instantiate the
// general template for this type.
template <>
struct vocarix::EnumNames<vocarix::json_test::ETestShape> {
    static constexpr std::string_view TypeName = "ETestShape";
    static constexpr EnumNameEntry<json_test::ETestShape> Entries[] = {
        {json_test::ETestShape::Circle, "Circle"},
        {json_test::ETestShape::Square, "Square"},
        {json_test::ETestShape::Triangle, "Triangle"},
    };
};
