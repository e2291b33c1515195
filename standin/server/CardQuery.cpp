// The card query language: tokens, parser and evaluation.
#include "CardQuery.h"

#include <cctype>

namespace standin {

namespace {

// Compares byte by byte with std::tolower on each byte, and strings of different length never
// match, so "OR" equals "or" but "ors" does not.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

// Byte length of the GBK (or GB18030) character that starts at text[i].
size_t CharLength(const std::string& text, size_t i)
{
    // A byte below 0x81, the byte 0xFF, or a lead byte in the last position stands alone. A lead
    // byte followed by a digit byte counts as four bytes only when three more bytes exist, and
    // otherwise as two, so a character cut short at the end is never read past the string.
    unsigned char c = (unsigned char)text[i];
    if (c < 0x81 || c == 0xFF || i + 1 >= text.size())
        return 1;
    unsigned char c2 = (unsigned char)text[i + 1];
    if (c2 >= 0x30 && c2 <= 0x39 && i + 3 < text.size())
        return 4;
    return 2;
}

// End is appended once after the last real token, so the parser can always look at the current
// token's kind without a bounds check.
enum class Tok { Field, Literal, LParen, RParen, Eq, Ne, Like, Not, And, Or, End };

struct Token {
    Tok kind = Tok::End;
    std::string text; // the field's canonical name or the literal's value
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Appends tokens to out and stops at the first byte or word outside the vocabulary, setting error
// and returning false. Any tokens pushed before that stay in out. Field names are resolved to
// canonical spelling here, so the parser and the evaluator only ever see known fields.
bool Tokenize(const std::string& s, std::vector<Token>& out, std::string& error)
{
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '[') {
            // The field name is everything up to the next "]", blanks included. So "[ name ]" is
            // looked up with its blanks and is refused, and "[]" gives an empty name, which is
            // refused too.
            size_t close = s.find(']', i + 1);
            if (close == std::string::npos) {
                error = "unclosed field bracket";
                return false;
            }
            std::string name = s.substr(i + 1, close - i - 1);
            std::string canonical = CanonicalFieldName(name);
            if (canonical.empty()) {
                error = "unknown field [" + name + "]";
                return false;
            }
            out.push_back({Tok::Field, canonical});
            i = close + 1;
        } else if (c == '\'') {
            // A quote byte is never part of a double-byte character, so the bytes can be
            // scanned one by one.
            std::string value;
            ++i;
            for (;;) {
                if (i >= s.size()) {
                    error = "unclosed quote";
                    return false;
                }
                if (s[i] == '\'') {
                    // Two quotes in a row stand for one quote in the value, so 'it''s' yields
                    // it's. A single quote ends the literal.
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            out.push_back({Tok::Literal, value});
        } else if (c == '(') {
            out.push_back({Tok::LParen, ""});
            ++i;
        } else if (c == ')') {
            out.push_back({Tok::RParen, ""});
            ++i;
        } else if (c == '=') {
            out.push_back({Tok::Eq, ""});
            ++i;
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '>') {
            out.push_back({Tok::Ne, ""});
            i += 2;
        } else if (std::isalpha((unsigned char)c)) {
            size_t j = i;
            while (j < s.size() && (std::isalnum((unsigned char)s[j]) || s[j] == '_'))
                ++j;
            std::string word = s.substr(i, j - i);
            if (EqualNoCase(word, "and"))
                out.push_back({Tok::And, ""});
            else if (EqualNoCase(word, "or"))
                out.push_back({Tok::Or, ""});
            else if (EqualNoCase(word, "like"))
                out.push_back({Tok::Like, ""});
            else if (EqualNoCase(word, "not"))
                out.push_back({Tok::Not, ""});
            else {
                error = "word outside the vocabulary: " + word;
                return false;
            }
            i = j;
        } else {
            error = std::string("character outside the vocabulary: '") + c + "'";
            return false;
        }
    }
    out.push_back({Tok::End, ""});
    return true;
}

} // namespace

// Or and And nodes use left and right, and comparisons use field (canonical) and value. Nodes are
// const once built and held by shared_ptr, so copies of a CardQuery share one tree.
struct CardQuery::Node {
    enum class Kind { Or, And, Eq, Ne, Like, NotLike } kind;
    std::shared_ptr<const Node> left, right; // Or, And
    std::string field;                       // comparisons
    CString value;
};

namespace {

using NodePtr = std::shared_ptr<const CardQuery::Node>;

// Recursive descent over the tokens: Condition handles "or", Term handles "and", and Factor
// handles brackets and single comparisons, so "and" binds tighter than "or" and both group to the
// left. The parser holds a reference to the tokens, which must outlive it, and m_i advances only
// past tokens it has matched, so it never moves beyond End.
class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : m_t(tokens) {}

    // [a]='1' or [b]='2' and [c]='3' becomes Or(a, And(b, c)). A null result means the failing
    // Factor has already set error.
    NodePtr Condition(std::string& error)
    {
        NodePtr left = Term(error);
        while (left && Peek() == Tok::Or) {
            ++m_i;
            NodePtr right = Term(error);
            if (!right)
                return nullptr;
            left = Join(CardQuery::Node::Kind::Or, left, right);
        }
        return left;
    }

    // Parse checks this after Condition, because Condition stops at the first token that is not
    // "or" and leaves the rest unread.
    bool AtEnd() const { return Peek() == Tok::End; }

private:
    Tok Peek() const { return m_t[m_i].kind; }

    static NodePtr Join(CardQuery::Node::Kind kind, NodePtr a, NodePtr b)
    {
        auto n = std::make_shared<CardQuery::Node>();
        n->kind = kind;
        n->left = std::move(a);
        n->right = std::move(b);
        return n;
    }

    NodePtr Term(std::string& error)
    {
        NodePtr left = Factor(error);
        while (left && Peek() == Tok::And) {
            ++m_i;
            NodePtr right = Factor(error);
            if (!right)
                return nullptr;
            left = Join(CardQuery::Node::Kind::And, left, right);
        }
        return left;
    }

    NodePtr Factor(std::string& error)
    {
        // A bracket starts again at Condition, which is how nesting works. Otherwise a factor is
        // exactly a field, an operator and a quoted literal, in that order.
        if (Peek() == Tok::LParen) {
            ++m_i;
            NodePtr inner = Condition(error);
            if (!inner)
                return nullptr;
            if (Peek() != Tok::RParen) {
                error = "missing closing bracket";
                return nullptr;
            }
            ++m_i;
            return inner;
        }
        if (Peek() != Tok::Field) {
            error = "a condition must start with a field or a bracket";
            return nullptr;
        }
        auto n = std::make_shared<CardQuery::Node>();
        n->field = m_t[m_i++].text;
        switch (Peek()) {
        case Tok::Eq: n->kind = CardQuery::Node::Kind::Eq; ++m_i; break;
        case Tok::Ne: n->kind = CardQuery::Node::Kind::Ne; ++m_i; break;
        case Tok::Like: n->kind = CardQuery::Node::Kind::Like; ++m_i; break;
        // "not" is accepted only as part of "not like"; it cannot negate a bracket or another
        // operator.
        case Tok::Not:
            ++m_i;
            if (Peek() != Tok::Like) {
                error = "\"not\" must be followed by \"like\"";
                return nullptr;
            }
            ++m_i;
            n->kind = CardQuery::Node::Kind::NotLike;
            break;
        default:
            error = "missing operator after [" + n->field + "]";
            return nullptr;
        }
        if (Peek() != Tok::Literal) {
            error = "an operator must be followed by a quoted text";
            return nullptr;
        }
        // The literal is the value compared against card values, and for the like operators it is
        // the pattern LikeMatches reads.
        n->value = CString(m_t[m_i++].text);
        return n;
    }

    const std::vector<Token>& m_t;
    size_t m_i = 0;
};

// Evaluation short-circuits: the right side of Or is skipped once the left holds, and the right
// side of And once the left fails, so lookups of those fields are not made. Eq and Ne compare
// whole values exactly, letter case included.
bool Evaluate(const CardQuery::Node& n, const FieldLookup& card)
{
    using K = CardQuery::Node::Kind;
    switch (n.kind) {
    case K::Or: return Evaluate(*n.left, card) || Evaluate(*n.right, card);
    case K::And: return Evaluate(*n.left, card) && Evaluate(*n.right, card);
    case K::Eq: return card(n.field) == n.value;
    case K::Ne: return card(n.field) != n.value;
    case K::Like: return LikeMatches(card(n.field), n.value);
    case K::NotLike: return !LikeMatches(card(n.field), n.value);
    }
    return false;
}

} // namespace

// The list is built on the first call and never changed, and CanonicalFieldName searches it in
// this order. "online" is listed so that queries may name it; CardStore::Select supplies its
// value.
const std::vector<std::string>& CardQueryFields()
{
    static const std::vector<std::string> fields = {
        "coname", "deletedate", "mail", "name", "netadd", "psconfigure", "psID", "psname",
        "price", "content", "psresetdate", "pstel", "psaddress", "psusersay", "classify",
        "tradeway", "city", "psstreet", "star", "psattrib1", "pspromotion", "clicknum", "online",
    };
    return fields;
}

// The aliases are tried before the list, and a match returns the list's spelling, so "PSID" gives
// "psID" and "Subject" gives "psconfigure". Anything else, including an empty name, gives the
// empty string that callers treat as unknown.
std::string CanonicalFieldName(const std::string& written)
{
    if (EqualNoCase(written, "subject"))
        return "psconfigure";
    if (EqualNoCase(written, "resetdate"))
        return "psresetdate";
    for (const std::string& f : CardQueryFields())
        if (EqualNoCase(written, f))
            return f;
    return "";
}

namespace {

// One element of a like pattern: "%" any run of characters, "_" any one character,
// "[...]" one character of a set ("^" first inverts it, "a-z" a range of single bytes),
// anything else one literal character.
struct LikeElement {
    enum class Kind { AnyRun, AnyOne, Set, Literal } kind;
    std::string text;    // the literal character, or the set's characters and ranges
    bool invert = false; // a set that matches what it does not hold
};

// Steps through the pattern by GBK character, so a trail byte equal to "%", "_" or "[" inside a
// double-byte character stays part of that character and is not read as a wildcard.
std::vector<LikeElement> LikeElements(const std::string& pattern)
{
    std::vector<LikeElement> out;
    for (size_t i = 0; i < pattern.size();) {
        size_t width = CharLength(pattern, i);
        char c = pattern[i];
        if (width == 1 && c == '%') {
            out.push_back({LikeElement::Kind::AnyRun, "", false});
        } else if (width == 1 && c == '_') {
            out.push_back({LikeElement::Kind::AnyOne, "", false});
        } else if (width == 1 && c == '[') {
            // The set runs to the next "]" standing as a character of its own; a "[" that
            // is never closed is a literal.
            size_t j = i + 1;
            // The scan steps by character, so a "]" byte inside a double-byte character does not
            // close the set.
            while (j < pattern.size() && !(pattern[j] == ']' && CharLength(pattern, j) == 1))
                j += CharLength(pattern, j);
            // "[]" (nothing between the brackets) and an unclosed "[" both fall to the literal "["
            // below; for "[]" the "]" then becomes a literal of its own.
            if (j < pattern.size() && j > i + 1) {
                LikeElement set{LikeElement::Kind::Set, pattern.substr(i + 1, j - i - 1), false};
                // A leading "^" inverts the set only when something follows it, so "[^]" is a set
                // holding the "^" character itself.
                if (set.text[0] == '^' && set.text.size() > 1) {
                    set.invert = true;
                    set.text.erase(0, 1);
                }
                out.push_back(set);
                i = j + 1;
                continue;
            }
            out.push_back({LikeElement::Kind::Literal, "[", false});
        } else {
            out.push_back({LikeElement::Kind::Literal, pattern.substr(i, width), false});
        }
        i += width;
    }
    return out;
}

// An entry "x-y" with single-byte ends is a byte range, tested only when ch is a single byte, so
// "[a-c]" holds "b" but never a double-byte character. Any other entry, multi-byte ones included,
// must equal ch exactly. The result is flipped for an inverted set.
bool SetHolds(const LikeElement& set, const std::string& ch)
{
    const std::string& t = set.text;
    bool held = false;
    for (size_t i = 0; i < t.size() && !held;) {
        size_t width = CharLength(t, i);
        if (width == 1 && i + 2 < t.size() && t[i + 1] == '-' && CharLength(t, i + 2) == 1 && ch.size() == 1) {
            held = (unsigned char)t[i] <= (unsigned char)ch[0] && (unsigned char)ch[0] <= (unsigned char)t[i + 2];
            i += 3;
            continue;
        }
        held = t.compare(i, width, ch) == 0 && width == ch.size();
        i += width;
    }
    return held != set.invert;
}

} // namespace

// Dynamic programming over the value's characters makes one pass per pattern element, with no
// backtracking. For value "ab" and pattern "a%": the start is [T,F,F], the literal "a" gives
// [F,T,F], and "%" carries each true to the right, giving [F,T,T]. The last entry, true, is the
// answer.
bool LikeMatches(const CString& valueText, const CString& patternText)
{
    const std::string& value = valueText.str();
    std::vector<std::string> chars;
    for (size_t i = 0; i < value.size(); i += CharLength(value, i))
        chars.push_back(value.substr(i, CharLength(value, i)));
    const std::vector<LikeElement> elements = LikeElements(patternText.str());

    // matched[k]: the first k characters of the value match the elements taken so far.
    std::vector<bool> matched(chars.size() + 1, false);
    // The empty prefix matches before any element is read, so an empty pattern matches only an
    // empty value.
    matched[0] = true;
    for (const LikeElement& e : elements) {
        std::vector<bool> next(chars.size() + 1, false);
        for (size_t k = 0; k <= chars.size(); ++k) {
            if (e.kind == LikeElement::Kind::AnyRun) {
                // "%" matches zero characters (matched[k]) or extends a run that already reached
                // k-1 (next[k-1]). Reading next rather than matched lets one "%" take many
                // characters in a single pass.
                next[k] = matched[k] || (k > 0 && next[k - 1]);
                continue;
            }
            // Every other kind of element consumes exactly one character, so position k can be
            // reached only from k-1.
            if (k == 0 || !matched[k - 1])
                continue;
            const std::string& ch = chars[k - 1];
            next[k] = e.kind == LikeElement::Kind::AnyOne || (e.kind == LikeElement::Kind::Set && SetHolds(e, ch))
                || (e.kind == LikeElement::Kind::Literal && e.text == ch);
        }
        matched.swap(next);
    }
    return matched[chars.size()];
}

// Splits on blanks, with the appended space flushing the last word, and accepts only one or two
// words with letter case ignored. So "ClickNum   DESC" is ClickNumDesc, while "psresetdate" alone
// or any "asc" key is refused and out is left unchanged.
bool ParseCardSort(const CString& text, CardSort& out)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text.str() + " ") {
        if (IsBlank(c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (words.size() == 1 && EqualNoCase(words[0], "taxis")) {
        out = CardSort::Taxis;
        return true;
    }
    if (words.size() == 2 && EqualNoCase(words[1], "desc")) {
        if (EqualNoCase(words[0], "psresetdate")) {
            out = CardSort::ResetDateDesc;
            return true;
        }
        if (EqualNoCase(words[0], "clicknum")) {
            out = CardSort::ClickNumDesc;
            return true;
        }
    }
    return false;
}

// m_root is cleared first, so after any failure the query matches no card. A single token is End
// alone, which means an empty or blank text.
bool CardQuery::Parse(const CString& where, CardQuery& out, std::string& error)
{
    out.m_root.reset();
    std::vector<Token> tokens;
    if (!Tokenize(where.str(), tokens, error))
        return false;
    if (tokens.size() == 1) {
        error = "empty condition";
        return false;
    }
    Parser parser(tokens);
    NodePtr root = parser.Condition(error);
    if (!root)
        return false;
    if (!parser.AtEnd()) {
        error = "text after the end of the condition";
        return false;
    }
    out.m_root = root;
    return true;
}

// A query that was never parsed, or whose Parse failed, has no root and matches nothing.
bool CardQuery::Matches(const FieldLookup& card) const
{
    return m_root && Evaluate(*m_root, card);
}

} // namespace standin
