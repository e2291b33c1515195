// A small JSON value: what the drive socket reads and writes, and what tests and the
// stand-in harness read from its answers. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::json {

class Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_type(Type::Bool), m_bool(b) {}
    Value(int n) : Value((long long)n) {}
    Value(unsigned n) : Value((long long)n) {}
    Value(long n) : Value((long long)n) {}
    Value(unsigned long n) : Value((long long)n) {}
    Value(unsigned long long n) : Value((long long)n) {}
    Value(long long n) : m_type(Type::Number), m_int(n), m_double((double)n), m_isInt(true) {}
    Value(double d) : m_type(Type::Number), m_int(d > -9e18 && d < 9e18 ? (long long)d : 0), m_double(d) {}
    Value(const char* s) : m_type(s ? Type::String : Type::Null), m_string(s ? s : "") {}
    Value(std::string s) : m_type(Type::String), m_string(std::move(s)) {}

    // An empty array or object.
    static Value MakeArray();
    static Value MakeObject();

    Type type() const { return m_type; }
    bool IsNull() const { return m_type == Type::Null; }
    bool IsBool() const { return m_type == Type::Bool; }
    bool IsNumber() const { return m_type == Type::Number; }
    bool IsString() const { return m_type == Type::String; }
    bool IsArray() const { return m_type == Type::Array; }
    bool IsObject() const { return m_type == Type::Object; }

    // The value as a scalar; def when it is of another type.
    bool AsBool(bool def = false) const { return m_type == Type::Bool ? m_bool : def; }
    long long AsInt(long long def = 0) const { return m_type == Type::Number ? m_int : def; }
    double AsDouble(double def = 0) const { return m_type == Type::Number ? m_double : def; }
    // The text of a string value; empty for other types.
    const std::string& AsString() const;

    // Arrays: element count, the element at i (null past the end) and appending.
    size_t size() const;
    const Value& at(size_t i) const;
    Value& push_back(Value v);
    const std::vector<Value>& elements() const { return m_array; }

    // Objects: the member named key (null when missing), presence, and setting in place
    // (a new key goes to the end, so members keep the order they were set in).
    const Value& operator[](const char* key) const;
    const Value& operator[](const std::string& key) const { return (*this)[key.c_str()]; }
    bool Has(const std::string& key) const;
    Value& Set(const std::string& key, Value v);
    const std::vector<std::pair<std::string, Value>>& members() const { return m_object; }

    // The value as one line of JSON text.
    std::string Dump() const;
    // Parses a whole JSON text; false (with a reason in error) when it is not one.
    static bool Parse(const std::string& text, Value& out, std::string* error = nullptr);

private:
    void DumpTo(std::string& out) const;

    Type m_type = Type::Null;
    bool m_bool = false;
    long long m_int = 0;
    double m_double = 0;
    bool m_isInt = false;
    std::string m_string;
    std::vector<Value> m_array;
    std::vector<std::pair<std::string, Value>> m_object;
};

// A text as a JSON string literal, quotes included.
std::string Quote(const std::string& utf8);
// Appends the text to out as a JSON string literal, quotes included.
void QuoteTo(std::string& out, std::string_view utf8);

} // namespace platform::json
