#include "engine/app/json_document.h"

#include <unordered_map>
#include <vector>

namespace engine {

using Json = JsonDocument::Json;

namespace {

std::string WithoutExceptionTag(const std::string& what) {
    const std::size_t tagEnd = what.find("] ");
    return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

// Builds the document from the parser's events. Unlike the library's own
// builder it stops at kMaxDepth (the library's recursive copy and compare
// would overflow the stack on deeper text) and appends object members in
// constant time, remembering each object's keys in a hash table so that a
// repeated key still replaces the earlier value, as the library does.
struct DocumentBuilder {
    struct Open {
        Json* node;
        std::unordered_map<std::string, std::size_t> keys;
    };

    Json root;
    std::vector<Open> open;
    std::string pendingKey;
    std::string error;
    std::size_t errorByte = 0;
    bool tooDeep = false;

    Json& Place(Json value) {
        if (open.empty()) {
            root = std::move(value);
            return root;
        }
        Open& parent = open.back();
        if (parent.node->is_array()) {
            auto& elements = parent.node->get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return elements.back();
        }
        auto& members =
            static_cast<Json::object_t::Container&>(parent.node->get_ref<Json::object_t&>());
        const auto [known, added] = parent.keys.try_emplace(pendingKey, members.size());
        if (!added) {
            members[known->second].second = std::move(value);
            return members[known->second].second;
        }
        members.emplace_back(pendingKey, std::move(value));
        return members.back().second;
    }

    bool Value(Json value) {
        Place(std::move(value));
        return true;
    }

    bool Begin(Json container) {
        if (open.size() >= JsonDocument::kMaxDepth) {
            error = "nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
            tooDeep = true;
            return false;
        }
        open.push_back(Open{&Place(std::move(container)), {}});
        return true;
    }

    bool End() {
        open.pop_back();
        return true;
    }

    // The parser's event interface.
    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(Json::number_integer_t value) { return Value(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(value); }
    bool string(Json::string_t& value) { return Value(std::move(value)); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Begin(Json::object()); }
    bool key(Json::string_t& name) {
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() { return End(); }
    bool start_array(std::size_t) { return Begin(Json::array()); }
    bool end_array() { return End(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& failure) {
        error = WithoutExceptionTag(failure.what());
        errorByte = position;
        return false;
    }
};

// The offset of the bracket that opens one level too many. The parser's
// events carry no position, so the text is walked again (strings skipped).
std::size_t TooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonDocument::kMaxDepth) return at + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

}  // namespace

JsonDocument::Result JsonDocument::Parse(std::string_view text, Json& root) {
    DocumentBuilder builder;
    Result result;
    try {
        result.ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& failure) {
        builder.error = WithoutExceptionTag(failure.what());
    }
    if (!result.ok) {
        result.error = builder.error;
        result.errorByte = builder.tooDeep ? TooDeepAt(text) : builder.errorByte;
        return result;
    }
    root = std::move(builder.root);
    return result;
}

}  // namespace engine
