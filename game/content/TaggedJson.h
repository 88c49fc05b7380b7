#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The tagged byte form of a JSON tree, in which a data-folder file may replace the packaged daily
// templates. Each node is one tag byte followed by its body, numbers little-endian:
//
//   1 array    32-bit signed element count, then that many nodes
//   2 object   32-bit signed member count, then per member its key (a text) and its value node
//   3 text     UTF-8 byte count in 7-bit groups (low group first, high bit on every byte but the
//              last), then the bytes
//   4 number   64-bit IEEE double
//   5 null     nothing
//   6 boolean  one byte, 0 false, anything else true
//
// The reader trusts nothing in the bytes: every count and length is bounded by the bytes left,
// negative counts, unknown tags, texts that are not UTF-8, nesting deeper than kMaxDepth and bytes
// after the top node are read errors.
class TaggedJson {
public:
    static constexpr int kMaxDepth = 64;

    TaggedJson() = delete;

    // The tree, or nothing with the reason (and its byte offset) in error.
    static std::optional<nlohmann::json> Read(std::string_view bytes, std::string* error = nullptr);

    // The bytes of a tree. Every number is written as a double; binary values and discarded
    // values are written as null.
    static std::string Write(const nlohmann::json& value);
};
