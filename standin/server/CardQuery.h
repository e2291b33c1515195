// The card query language the service understands: a closed vocabulary of conditions on
// card fields. A WHERE text is parsed into a tree and evaluated against cards; nothing is
// ever executed by anything else, and a text outside the vocabulary is refused whole.
//
//   condition := term { "or" term }
//   term      := factor { "and" factor }
//   factor    := "(" condition ")" | field operator literal
//   field     := "[" name "]"          (a known card field, letters compared without case)
//   operator  := "=" | "<>" | "like" | "not like"
//   literal   := "'" text "'"          (a quote inside is written twice)
//
// In like patterns "%" stands for any run of characters; every other character stands
// for itself. Texts are GBK and are matched character by character, so a pattern never
// matches half of a double-byte character.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxstr.h"

namespace standin {

// The field names of the vocabulary, in canonical spelling; "subject" and "resetdate"
// are accepted as other names of psconfigure and psresetdate.
const std::vector<std::string>& CardQueryFields();

// The canonical name of a field as written in a query; empty when it is not one.
std::string CanonicalFieldName(const std::string& written);

// The value of a card field by canonical name.
using FieldLookup = std::function<CString(const std::string& field)>;

// True when value matches the like pattern, character by character as the server's
// database does: "%" any run of characters, "_" any one, "[...]" one of a set ("[^...]"
// one not in it, "a-z" a range), so "[%]", "[_]" and "[[]" stand for the mark itself.
bool LikeMatches(const CString& value, const CString& pattern);

// The sort orders a query may ask for.
enum class CardSort { Taxis, ResetDateDesc, ClickNumDesc };

// Reads a sort key ("taxis", "psresetdate desc", "clicknum desc"; blanks and letter case
// are free); false when it is none of them.
bool ParseCardSort(const CString& text, CardSort& out);

class CardQuery {
public:
    // Parses a WHERE text; false, with the reason in error, when it is outside the
    // vocabulary (out is then left empty).
    static bool Parse(const CString& where, CardQuery& out, std::string& error);

    // True when the card's fields meet the condition (an empty query meets none).
    bool Matches(const FieldLookup& card) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace standin
