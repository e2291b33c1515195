// The find request's rules: what the ID box keeps, how the boxes are made ready and which
// refusal comes first, and the request's fields.
#include <gtest/gtest.h>

#include "FindRules.h"

namespace {

// Only ASCII 0 to 9 pass; an empty box passes too, while blanks, line breaks, fullwidth digits,
// Chinese characters and a minus sign are refused.
TEST(FindRules, TheIdBoxKeepsAsciiDigitsOnly)
{
    struct Case {
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {"", true},        {"0123456789", true}, {"12a", false}, {" 12", false},
        {"12\r\n", false}, {"１２", false},      {"张", false},  {"-1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMemberIdText(c.text), c.kept) << c.text;
}

// PrepareFindInput trims blanks and line breaks from both boxes, pads a non-empty ID with zeros to
// six characters, then checks for empty, bracket and field mark in that order, leaving the
// prepared text in its arguments even when it refuses.
TEST(FindRules, BoxesAreTrimmedPaddedAndCheckedInOrder)
{
    struct Case {
        const char* what;
        const char* id;
        const char* name;
        FindRefusal refusal;
        const char* idAfter;
        const char* nameAfter;
    };
    const Case cases[] = {
        {"ID one-two is padded to six", "12", "", FindRefusal::None, "000012", ""},
        {"a single zero", "0", "", FindRefusal::None, "000000", ""},
        {"six digits stay", "123456", "", FindRefusal::None, "123456", ""},
        {"padding after the trim", " \r\n7 ", "", FindRefusal::None, "000007", ""},
        {"a name alone, trimmed, inner blanks kept", "", " \r\n张 三\r\n ", FindRefusal::None, "", "张 三"},
        {"both given", "100001", "李四", FindRefusal::None, "100001", "李四"},
        {"nothing", "", "", FindRefusal::Empty, "", ""},
        {"a name of blanks and line breaks only", "", "  \r\n  ", FindRefusal::Empty, "", ""},
        {"a lone bracket in the name", "", "a]", FindRefusal::Bracket, "", "a]"},
        {"a record mark in the name", "", "a]]b", FindRefusal::Bracket, "", "a]]b"},
        {"a bracket in the ID", "1]", "", FindRefusal::Bracket, "00001]", ""},
        {"a field mark in the name", "", "a~@b", FindRefusal::FieldMark, "", "a~@b"},
        {"a field mark in the ID", "~@", "x", FindRefusal::FieldMark, "0000~@", "x"},
        {"a bracket is named before a field mark", "", "]~@", FindRefusal::Bracket, "", "]~@"},
        {"a lone tilde or at-sign is text", "", "~a@", FindRefusal::None, "", "~a@"},
        // 0x5D as the second byte of a two-byte character is no bracket.
        {"a character whose second byte is a bracket", "", "\x81\x5D", FindRefusal::None, "", "\x81\x5D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString id = c.id, name = c.name;
        EXPECT_EQ(PrepareFindInput(id, name), c.refusal);
        EXPECT_EQ(id, c.idAfter);
        EXPECT_EQ(name, c.nameAfter);
    }
}

// The request is the code, the online filter for the online scope only, then ID and name, each
// field followed by ]]; an empty field leaves two marks side by side.
TEST(FindRules, TheRequestCarriesOnlyTheTwoFilterForms)
{
    EXPECT_EQ(FindRequestDatagram(kFindScopeAll, "000012", ""), "find_use_member_____]]000012]]]]");
    EXPECT_EQ(FindRequestDatagram(kFindScopeOnline, "", "张三"), "find_use_member_____[online] = '是' and ]]]]张三]]");
    EXPECT_EQ(FindRequestDatagram(kFindScopeOnline, "100002", "李四"),
              "find_use_member_____[online] = '是' and ]]100002]]李四]]");
}

} // namespace
