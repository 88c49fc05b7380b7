#pragma once

#include <charconv>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Modules::General {

// The text form of a value as the service layer writes it into messages: numbers in the shortest
// round-trip form, bool as "True"/"False", text as is, null pointers as empty text.
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(bool b) { return b ? "True" : "False"; }
inline std::string ToText(char c) { return std::string(1, c); }
template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, char>)
std::string ToText(N n) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}
template <class E>
    requires std::is_enum_v<E>
std::string ToText(E e) {
    return ToText(static_cast<std::underlying_type_t<E>>(e));
}
template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
std::string ToText(const T& t) {
    return t.ToString();
}
template <class T>
std::string ToText(const std::shared_ptr<T>& p) {
    if (!p) return {};
    if constexpr (requires { ToText(*p); }) return ToText(*p);
    else return "object";
}

// Composite formatting: {0}, {1}, ... replaced by the arguments' text; "{{" and "}}" are braces.
// A placeholder beyond the arguments or a stray brace raises FormatException.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& arguments);

template <class... A>
std::string StringFormat(std::string_view format, const A&... arguments) {
    return FormatIndexed(format, std::vector<std::string>{ToText(arguments)...});
}

}  // namespace Modules::General
