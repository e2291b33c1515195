// The desktop-event trace of VORNASIL_TRACE: one JSON line per event, texts in UTF-8.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::trace {

using Value = std::variant<std::string, long long, bool>;
using Field = std::pair<const char*, Value>;

// True when the environment names a trace file.
bool Enabled();

// Appends {"event":event, fields...}; string values must already be UTF-8.
void Write(const char* event, std::initializer_list<Field> fields);
void Write(const char* event, const std::vector<Field>& fields);

// Escapes a UTF-8 text as a JSON string literal, quotes included.
std::string JsonString(const std::string& utf8);

} // namespace platform::trace
