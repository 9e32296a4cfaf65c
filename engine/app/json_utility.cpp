#include "engine/app/json_utility.h"

#include <charconv>
#include <cmath>

#include "engine/app/json_document.h"

namespace engine {

static_assert(JsonReader::kMaxDepth == JsonDocument::kMaxDepth);

using Json = JsonDocument::Json;

namespace {

// The double whose shortest text is the shortest text of the float, so that
// 0.1f is written as 0.1 rather than 0.10000000149011612.
double ShortestFloatAsDouble(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = 0.0;
    std::from_chars(text, end, widened);
    // Guards against a double rounding that would land on another float.
    return static_cast<float>(widened) == value ? widened : static_cast<double>(value);
}

const char* KindName(const Json& node) {
    switch (node.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

}  // namespace

struct JsonWriter::State {
    Json root;
    std::vector<Json*> open;
    std::string pendingKey;

    // Stores a value where the writer stands and returns where it went. Only
    // the innermost open node grows, so pointers to open nodes stay valid.
    Json& Place(Json value) {
        if (open.empty()) {
            root = std::move(value);
            return root;
        }
        Json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        // Keys are unique by construction, so a member is appended without
        // the ordered map's linear search for an equal key.
        auto& members = static_cast<Json::object_t::Container&>(parent.get_ref<Json::object_t&>());
        members.emplace_back(pendingKey, std::move(value));
        return members.back().second;
    }
};

JsonWriter::JsonWriter() : state_(std::make_unique<State>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::Key(std::string_view key) { state_->pendingKey.assign(key); }
void JsonWriter::Integer(std::int64_t value) { state_->Place(value); }
void JsonWriter::Unsigned(std::uint64_t value) { state_->Place(value); }
void JsonWriter::Float(float value) { state_->Place(ShortestFloatAsDouble(value)); }
void JsonWriter::Double(double value) { state_->Place(value); }
void JsonWriter::Bool(bool value) { state_->Place(value); }
void JsonWriter::String(std::string_view value) { state_->Place(std::string(value)); }

void JsonWriter::BeginObject() { state_->open.push_back(&state_->Place(Json::object())); }
void JsonWriter::BeginArray() { state_->open.push_back(&state_->Place(Json::array())); }

void JsonWriter::End() {
    if (!state_->open.empty()) state_->open.pop_back();
}

std::string JsonWriter::Dump(bool pretty) const {
    // Text that is not UTF-8 is written with replacement characters rather
    // than failing the whole document.
    return state_->root.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

struct JsonReader::State {
    Json root;
    std::vector<const Json*> path;
    std::vector<std::string> pathNames;
    std::string error;

    const Json& current() const { return path.empty() ? root : *path.back(); }

    std::string Where() const {
        std::string where;
        for (const std::string& name : pathNames) {
            if (!where.empty() && name.front() != '[') where += '.';
            where += name;
        }
        return where;
    }
};

JsonReader::JsonReader() : state_(std::make_unique<State>()) {}
JsonReader::~JsonReader() = default;

bool JsonReader::Parse(std::string_view text) {
    state_->path.clear();
    state_->pathNames.clear();
    state_->error.clear();
    const JsonDocument::Result parsed = JsonDocument::Parse(text, state_->root);
    if (!parsed.ok) {
        state_->root = nullptr;
        state_->error = "not valid JSON: " + parsed.error;
        return false;
    }
    return true;
}

JsonReader::Kind JsonReader::kind() const {
    switch (state_->current().type()) {
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Kind::Integer;
        case Json::value_t::number_float:
            return Kind::Float;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

bool JsonReader::EnterField(std::string_view key) {
    const Json& node = state_->current();
    if (!node.is_object()) return false;
    const auto found = node.find(std::string(key));
    if (found == node.end()) return false;
    state_->path.push_back(&found.value());
    state_->pathNames.emplace_back(key);
    return true;
}

bool JsonReader::EnterElement(std::size_t index) {
    const Json& node = state_->current();
    if (!node.is_array() || index >= node.size()) return false;
    state_->path.push_back(&node[index]);
    std::string name = "[";
    name += std::to_string(index);
    name += ']';
    state_->pathNames.push_back(std::move(name));
    return true;
}

void JsonReader::Leave() {
    if (state_->path.empty()) return;
    state_->path.pop_back();
    state_->pathNames.pop_back();
}

std::size_t JsonReader::size() const {
    const Json& node = state_->current();
    return node.is_array() || node.is_object() ? node.size() : 0;
}

bool JsonReader::EnterMember(std::size_t index) {
    const Json& node = state_->current();
    if (!node.is_object() || index >= node.size()) return false;
    const auto& member =
        *(node.get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(index));
    state_->path.push_back(&member.second);
    state_->pathNames.push_back(member.first);
    return true;
}

std::string_view JsonReader::MemberKey(std::size_t index) const {
    const Json& node = state_->current();
    if (!node.is_object() || index >= node.size()) return {};
    return (node.get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(index))
        ->first;
}

std::optional<bool> JsonReader::Bool() const {
    const Json& node = state_->current();
    if (!node.is_boolean()) return std::nullopt;
    return node.get<bool>();
}

std::optional<std::int64_t> JsonReader::Int64() const {
    const Json& node = state_->current();
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (node.is_number_integer()) return node.get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::uint64_t> JsonReader::Uint64() const {
    const Json& node = state_->current();
    if (node.is_number_unsigned()) return node.get<std::uint64_t>();
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        if (value < 0) return std::nullopt;
        return static_cast<std::uint64_t>(value);
    }
    return std::nullopt;
}

std::optional<double> JsonReader::Number() const {
    const Json& node = state_->current();
    if (node.is_null()) return std::nan("");
    if (!node.is_number()) return std::nullopt;
    return node.get<double>();
}

std::optional<float> JsonReader::Float() const {
    // Halfway between the largest float and the next power of two: anything
    // below still rounds to a finite float (the shortest text of the largest
    // float, 3.4028235e+38, lies above the float itself).
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    const std::optional<double> number = Number();
    if (!number || std::abs(*number) >= kRoundsToInfinity) return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<std::string> JsonReader::String() const {
    const Json& node = state_->current();
    if (!node.is_string()) return std::nullopt;
    return node.get<std::string>();
}

void JsonReader::Fail(std::string_view expected) {
    if (!state_->error.empty()) return;
    const std::string where = state_->Where();
    if (!where.empty()) state_->error = "at " + where + ": ";
    state_->error += "expected ";
    state_->error.append(expected);
    state_->error += ", found ";
    state_->error += KindName(state_->current());
}

bool JsonReader::ok() const { return state_->error.empty(); }

const std::string& JsonReader::error() const { return state_->error; }

}  // namespace engine
