#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON from outside the program (saves, preferences, resources, level
// files) into a document, with the limits every such reader shares: text
// nested deeper than kMaxDepth is refused (the library's recursive copy and
// compare would overflow the stack on it), objects with many keys are read in
// linear time, and a number too large for a double is a fault of the text.
// Users link nlohmann_json themselves.
class JsonDocument {
public:
    using Json = nlohmann::ordered_json;

    // No file of ours nests more than a few levels.
    static constexpr std::size_t kMaxDepth = 64;

    struct Result {
        bool ok = false;
        // Why the text was refused, without the library's exception tag.
        std::string error;
        // Where the text went wrong: the parser's count of bytes read (the
        // offset just past the fault).
        std::size_t errorByte = 0;
    };

    static Result Parse(std::string_view text, Json& root);
};

}  // namespace engine
