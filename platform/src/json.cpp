// The JSON value: parsing and writing.
#include "json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "utf8.h"

namespace platform::json {

namespace {

// A lookup that misses returns a reference to this shared null, so const accessors need no
// allocation.
const Value& NullValue()
{
    static const Value null;
    return null;
}

// A recursive-descent reader over the whole text.
class Parser {
public:
    // The parser keeps a reference to the text, so it must not outlive it; Value::Parse keeps both
    // in one call.
    explicit Parser(const std::string& t) : m_t(t) {}

    // Exactly one value is accepted, with blanks allowed around it. "1 2" fails with "text after
    // the value".
    bool ParseDocument(Value& out)
    {
        if (!ParseValue(out, 0))
            return false;
        SkipBlanks();
        if (m_pos != m_t.size())
            return Fail("text after the value");
        return true;
    }

    // The first failure's message with its byte offset; it stays empty after success.
    std::string error;

private:
    // Only the first message is kept, which is the innermost one, as failures pass out through
    // every caller. It always returns false, so callers can write return Fail(...).
    bool Fail(const char* why)
    {
        if (error.empty())
            error = std::string(why) + " at byte " + std::to_string(m_pos);
        return false;
    }

    // Only the four JSON blanks are skipped: space, tab, newline and carriage return.
    void SkipBlanks()
    {
        while (m_pos < m_t.size() && (m_t[m_pos] == ' ' || m_t[m_pos] == '\t' || m_t[m_pos] == '\n' || m_t[m_pos] == '\r'))
            m_pos++;
    }

    bool Literal(const char* word)
    {
        std::string w = word;
        // compare clamps the length to the text's end, so a truncated word such as "tru" just
        // fails to match.
        if (m_t.compare(m_pos, w.size(), w) != 0)
            return Fail("unknown word");
        m_pos += w.size();
        return true;
    }

    bool ParseValue(Value& out, int depth)
    {
        // depth counts the enclosing arrays and objects; deeper than 64 fails, which bounds the
        // recursion.
        if (depth > 64)
            return Fail("nesting too deep");
        SkipBlanks();
        if (m_pos >= m_t.size())
            return Fail("value expected");
        char c = m_t[m_pos];
        if (c == '{')
            return ParseObject(out, depth);
        if (c == '[')
            return ParseArray(out, depth);
        if (c == '"') {
            std::string s;
            if (!ParseString(s))
                return false;
            out = Value(std::move(s));
            return true;
        }
        // Dispatch is by first character. The literal's value is set before Literal checks the
        // rest, and a mismatch abandons the whole parse.
        if (c == 't') {
            out = Value(true);
            return Literal("true");
        }
        if (c == 'f') {
            out = Value(false);
            return Literal("false");
        }
        if (c == 'n') {
            out = Value();
            return Literal("null");
        }
        // Any other character is tried as a number, so something unexpected reports "number
        // expected".
        return ParseNumber(out);
    }

    // The scan takes an optional minus, digits, an optional fraction and an optional exponent.
    // "-", "1." and "1e" each fail with their own message.
    bool ParseNumber(Value& out)
    {
        size_t start = m_pos;
        bool integral = true;
        if (m_pos < m_t.size() && m_t[m_pos] == '-')
            m_pos++;
        size_t digits = m_pos;
        while (m_pos < m_t.size() && m_t[m_pos] >= '0' && m_t[m_pos] <= '9')
            m_pos++;
        if (m_pos == digits)
            return Fail("number expected");
        if (m_pos < m_t.size() && m_t[m_pos] == '.') {
            integral = false;
            m_pos++;
            size_t frac = m_pos;
            while (m_pos < m_t.size() && m_t[m_pos] >= '0' && m_t[m_pos] <= '9')
                m_pos++;
            if (m_pos == frac)
                return Fail("digits expected after the point");
        }
        if (m_pos < m_t.size() && (m_t[m_pos] == 'e' || m_t[m_pos] == 'E')) {
            integral = false;
            m_pos++;
            if (m_pos < m_t.size() && (m_t[m_pos] == '+' || m_t[m_pos] == '-'))
                m_pos++;
            size_t exp = m_pos;
            while (m_pos < m_t.size() && m_t[m_pos] >= '0' && m_t[m_pos] <= '9')
                m_pos++;
            if (m_pos == exp)
                return Fail("digits expected in the exponent");
        }
        std::string text = m_t.substr(start, m_pos - start);
        // Integers under 19 characters, sign included, always fit in long long and stay exact.
        // Longer ones, or any with a point or exponent, become doubles: "42" stays an integer,
        // "4.2e1" becomes 42.0.
        if (integral && text.size() < 19)
            out = Value(std::strtoll(text.c_str(), nullptr, 10));
        else
            out = Value(std::strtod(text.c_str(), nullptr));
        return true;
    }

    // Exactly four hex digits, in either case, are read high digit first; "00e9" gives 0xE9.
    bool Hex4(unsigned& v)
    {
        if (m_pos + 4 > m_t.size())
            return Fail("short \\u escape");
        v = 0;
        for (int i = 0; i < 4; i++) {
            char c = m_t[m_pos++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                return Fail("bad \\u escape");
        }
        return true;
    }

    bool ParseString(std::string& s)
    {
        // The caller leaves m_pos on the opening quote.
        m_pos++; // the opening quote
        while (true) {
            if (m_pos >= m_t.size())
                return Fail("unterminated string");
            char c = m_t[m_pos++];
            if (c == '"')
                return true;
            // Raw bytes below 0x20 must be escaped in JSON. Bytes from 0x80 upward pass through,
            // so UTF-8 is copied as is.
            if ((unsigned char)c < 0x20)
                return Fail("control character in a string");
            if (c != '\\') {
                s += c;
                continue;
            }
            if (m_pos >= m_t.size())
                return Fail("unterminated escape");
            char e = m_t[m_pos++];
            switch (e) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    unsigned low = 0;
                    if (m_t.compare(m_pos, 2, "\\u") != 0)
                        return Fail("lone surrogate");
                    m_pos += 2;
                    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return Fail("bad surrogate pair");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(s, cp);
                break;
            }
            default: return Fail("unknown escape");
            }
        }
    }

    // m_pos is on the '['. "[]" is handled before the loop, so "[1,]" fails: each comma requires a
    // value.
    bool ParseArray(Value& out, int depth)
    {
        m_pos++;
        out = Value::MakeArray();
        SkipBlanks();
        if (m_pos < m_t.size() && m_t[m_pos] == ']') {
            m_pos++;
            return true;
        }
        while (true) {
            Value v;
            if (!ParseValue(v, depth + 1))
                return false;
            out.push_back(std::move(v));
            SkipBlanks();
            if (m_pos < m_t.size() && m_t[m_pos] == ',') {
                m_pos++;
                continue;
            }
            if (m_pos < m_t.size() && m_t[m_pos] == ']') {
                m_pos++;
                return true;
            }
            return Fail("',' or ']' expected");
        }
    }

    // Set replaces the value of a repeated name and keeps its first position, so {"a":1,"a":2}
    // gives a single member a with 2.
    bool ParseObject(Value& out, int depth)
    {
        m_pos++;
        out = Value::MakeObject();
        SkipBlanks();
        if (m_pos < m_t.size() && m_t[m_pos] == '}') {
            m_pos++;
            return true;
        }
        while (true) {
            SkipBlanks();
            if (m_pos >= m_t.size() || m_t[m_pos] != '"')
                return Fail("member name expected");
            std::string key;
            if (!ParseString(key))
                return false;
            SkipBlanks();
            if (m_pos >= m_t.size() || m_t[m_pos] != ':')
                return Fail("':' expected");
            m_pos++;
            Value v;
            if (!ParseValue(v, depth + 1))
                return false;
            out.Set(key, std::move(v));
            SkipBlanks();
            if (m_pos < m_t.size() && m_t[m_pos] == ',') {
                m_pos++;
                continue;
            }
            if (m_pos < m_t.size() && m_t[m_pos] == '}') {
                m_pos++;
                return true;
            }
            return Fail("',' or '}' expected");
        }
    }

    const std::string& m_t;
    size_t m_pos = 0;
};

} // namespace

// An empty array differs from null: it has size 0 but dumps as "[]".
Value Value::MakeArray()
{
    Value v;
    v.m_type = Type::Array;
    return v;
}

Value Value::MakeObject()
{
    Value v;
    v.m_type = Type::Object;
    return v;
}

// A non-string gives a reference to a static empty string, never a copy.
const std::string& Value::AsString() const
{
    static const std::string empty;
    return m_type == Type::String ? m_string : empty;
}

size_t Value::size() const
{
    if (m_type == Type::Array)
        return m_array.size();
    if (m_type == Type::Object)
        return m_object.size();
    return 0;
}

// An index out of range, or a value that is not an array, gives the shared null.
const Value& Value::at(size_t i) const
{
    return m_type == Type::Array && i < m_array.size() ? m_array[i] : NullValue();
}

// A non-array is first replaced by an empty array, losing its old content. The returned reference
// holds until the next push_back reallocates.
Value& Value::push_back(Value v)
{
    if (m_type != Type::Array)
        *this = MakeArray();
    m_array.push_back(std::move(v));
    return m_array.back();
}

// The search is linear in insertion order and returns the first match; a null key gives the shared
// null.
const Value& Value::operator[](const char* key) const
{
    if (m_type != Type::Object || !key)
        return NullValue();
    for (const auto& m : m_object)
        if (m.first == key)
            return m.second;
    return NullValue();
}

bool Value::Has(const std::string& key) const
{
    for (const auto& m : m_object)
        if (m.first == key)
            return true;
    return false;
}

// A non-object becomes an empty object first. An existing name is replaced in place and keeps its
// order; otherwise the member is appended.
Value& Value::Set(const std::string& key, Value v)
{
    if (m_type != Type::Object)
        *this = MakeObject();
    for (auto& m : m_object)
        if (m.first == key) {
            m.second = std::move(v);
            return m.second;
        }
    m_object.emplace_back(key, std::move(v));
    return m_object.back().second;
}

// Runs of bytes that need no escape go at once.
void QuoteTo(std::string& out, std::string_view s)
{
    out += '"';
    size_t plain = 0;
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        const char* escape = nullptr;
        char buf[8];
        switch (c) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default: // a control character
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            escape = buf;
        }
        // The plain run before the escape is flushed first, then the escape, and the run restarts
        // after it.
        out.append(s.substr(plain, i - plain));
        out += escape;
        plain = i + 1;
    }
    out.append(s.substr(plain));
    out += '"';
}

std::string Quote(const std::string& s)
{
    std::string out;
    // The reserve covers text that needs no escapes, plus its two quotes.
    out.reserve(s.size() + 2);
    QuoteTo(out, s);
    return out;
}

void Value::DumpTo(std::string& out) const
{
    switch (m_type) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += m_bool ? "true" : "false"; break;
    case Type::Number:
        if (m_isInt) {
            out += std::to_string(m_int);
        } else if (!std::isfinite(m_double)) {
            out += "null";
        } else {
            char buf[32];
            // %.17g gives enough significant digits for the double to read back unchanged; 0.1
            // prints as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", m_double);
            out += buf;
        }
        break;
    case Type::String: QuoteTo(out, m_string); break;
    case Type::Array:
        // Output is compact with no spaces, and object members keep insertion order.
        out += '[';
        for (size_t i = 0; i < m_array.size(); i++) {
            if (i)
                out += ',';
            m_array[i].DumpTo(out);
        }
        out += ']';
        break;
    case Type::Object:
        out += '{';
        for (size_t i = 0; i < m_object.size(); i++) {
            if (i)
                out += ',';
            QuoteTo(out, m_object[i].first);
            out += ':';
            m_object[i].second.DumpTo(out);
        }
        out += '}';
        break;
    }
}

std::string Value::Dump() const
{
    std::string out;
    DumpTo(out);
    return out;
}

// out is assigned only on success and left untouched on failure; error is filled only when a
// pointer is given.
bool Value::Parse(const std::string& text, Value& out, std::string* error)
{
    Parser p(text);
    Value v;
    if (!p.ParseDocument(v)) {
        if (error)
            *error = p.error;
        return false;
    }
    out = std::move(v);
    return true;
}

} // namespace platform::json
