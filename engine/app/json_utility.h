#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Builds a JSON document one value at a time. Objects and arrays nest: a value
// inside an object follows its Key, a value inside an array needs none.
class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Key(std::string_view key);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    // Written in the shortest form that reads back as the same float.
    void Float(float value);
    void Double(double value);
    void Bool(bool value);
    void String(std::string_view value);
    void BeginObject();
    void BeginArray();
    // Closes the innermost open object or array.
    void End();

    std::string Dump(bool pretty) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Walks a parsed JSON document. The reader stands on one node at a time;
// Enter moves to a member or element, Leave goes back. The first type
// mismatch is kept as the error, with the path where it was found.
class JsonReader {
public:
    enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

    JsonReader();
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // Deeper text is refused as damaged (JsonDocument says why).
    static constexpr std::size_t kMaxDepth = 64;

    // Reading takes time linear in the text, however many keys an object
    // has. False, with the reason as the error, for text that is not JSON or
    // nests deeper than kMaxDepth.
    bool Parse(std::string_view text);

    Kind kind() const;
    // False when the current node is not an object or has no such member.
    bool EnterField(std::string_view key);
    // False when the current node is not an array or is shorter.
    bool EnterElement(std::size_t index);
    // The index-th member of the current object, in document order; walking
    // an object this way takes linear time, where EnterField searches.
    bool EnterMember(std::size_t index);
    std::string_view MemberKey(std::size_t index) const;
    void Leave();
    std::size_t size() const;

    std::optional<bool> Bool() const;
    std::optional<std::int64_t> Int64() const;
    std::optional<std::uint64_t> Uint64() const;
    // Integers and floats alike; null reads as NaN, which is how non-finite
    // numbers are written.
    std::optional<double> Number() const;
    // A number that rounds to a finite float (or null, as NaN).
    std::optional<float> Float() const;
    std::optional<std::string> String() const;

    void Fail(std::string_view expected);
    bool ok() const;
    const std::string& error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

namespace json_detail {

struct FieldProbe {
    template <class Field>
    void operator()(const char*, Field&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class Element, class Allocator>
struct IsVector<std::vector<Element, Allocator>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace json_detail

// A plain record names its fields once, in order:
//   template <class V> void Fields(V& v) { v("_Stars", _Stars); v("_Unlocked", _Unlocked); }
template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& record, json_detail::FieldProbe& probe) {
    record.Fields(probe);
};

namespace json_detail {

template <class T>
void Write(JsonWriter& writer, const T& value);
template <class T>
void Read(JsonReader& reader, T& value);
template <class T>
void Zero(T& value);

class WriteVisitor {
public:
    explicit WriteVisitor(JsonWriter& writer) : writer_(writer) {}
    template <class Field>
    void operator()(const char* name, const Field& field) {
        writer_.Key(name);
        Write(writer_, field);
    }

private:
    JsonWriter& writer_;
};

class ReadVisitor {
public:
    explicit ReadVisitor(JsonReader& reader) : reader_(reader) {}
    template <class Field>
    void operator()(const char* name, Field& field) {
        if (!reader_.ok()) return;
        if (!reader_.EnterField(name)) {
            Zero(field);
            return;
        }
        Read(reader_, field);
        reader_.Leave();
    }

private:
    JsonReader& reader_;
};

struct ZeroVisitor {
    template <class Field>
    void operator()(const char*, Field& field) {
        Zero(field);
    }
};

// A record read from text starts from nothing: a field the text leaves out
// gets the zero value of its type, not the record's default.
template <class T>
void Zero(T& value) {
    if constexpr (JsonRecord<T>) {
        ZeroVisitor visitor;
        value.Fields(visitor);
    } else if constexpr (IsVector<T>::value) {
        value.clear();
    } else {
        value = T{};
    }
}

template <class T>
void Write(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        Write(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Integer(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Unsigned(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& element : value) Write<typename T::value_type>(writer, element);
        writer.End();
    } else if constexpr (JsonRecord<T>) {
        writer.BeginObject();
        WriteVisitor visitor(writer);
        // Fields is declared once for reading and writing; writing only reads.
        const_cast<T&>(value).Fields(visitor);
        writer.End();
    } else {
        static_assert(kUnsupported<T>, "JsonUtility cannot store this field type");
    }
}

template <class T>
void ReadIntegral(JsonReader& reader, T& value) {
    if constexpr (std::is_signed_v<T>) {
        const std::optional<std::int64_t> read = reader.Int64();
        if (read && *read >= std::numeric_limits<T>::min() &&
            *read <= std::numeric_limits<T>::max()) {
            value = static_cast<T>(*read);
            return;
        }
    } else {
        const std::optional<std::uint64_t> read = reader.Uint64();
        if (read && *read <= std::numeric_limits<T>::max()) {
            value = static_cast<T>(*read);
            return;
        }
    }
    reader.Fail("an integer that fits the field");
}

template <class T>
void ReadFloatingPoint(JsonReader& reader, T& value) {
    std::optional<T> read;
    if constexpr (std::is_same_v<T, float>) {
        read = reader.Float();
    } else {
        read = reader.Number();
    }
    if (!read) {
        reader.Fail("a number that fits the field");
        return;
    }
    value = *read;
}

template <class T>
void ReadVector(JsonReader& reader, T& value) {
    if (reader.kind() != JsonReader::Kind::Array) {
        reader.Fail("an array");
        return;
    }
    value.clear();
    const std::size_t count = reader.size();
    for (std::size_t i = 0; i < count; ++i) {
        typename T::value_type element{};
        reader.EnterElement(i);
        Read(reader, element);
        reader.Leave();
        if (!reader.ok()) return;
        value.push_back(std::move(element));
    }
}

template <class T>
void ReadRecord(JsonReader& reader, T& value) {
    if (reader.kind() != JsonReader::Kind::Object) {
        reader.Fail("an object");
        return;
    }
    ReadVisitor visitor(reader);
    value.Fields(visitor);
}

template <class T>
void Read(JsonReader& reader, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (const std::optional<bool> read = reader.Bool()) {
            value = *read;
        } else {
            reader.Fail("a boolean");
        }
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Read(reader, raw);
        if (reader.ok()) value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadIntegral(reader, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadFloatingPoint(reader, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (std::optional<std::string> read = reader.String()) {
            value = std::move(*read);
        } else {
            reader.Fail("a string");
        }
    } else if constexpr (IsVector<T>::value) {
        ReadVector(reader, value);
    } else if constexpr (JsonRecord<T>) {
        ReadRecord(reader, value);
    } else {
        static_assert(kUnsupported<T>, "JsonUtility cannot store this field type");
    }
}

}  // namespace json_detail

// The JSON serialiser for plain records: fields in declaration order, compact
// text, integers as integers, booleans as true/false. Reading ignores keys
// that are not fields and gives missing fields their zero value; text of the
// wrong shape leaves the record as it was.
class JsonUtility {
public:
    template <JsonRecord T>
    static std::string ToJson(const T& record, bool pretty = false) {
        JsonWriter writer;
        json_detail::Write(writer, record);
        return writer.Dump(pretty);
    }

    template <JsonRecord T>
    static bool FromJsonOverwrite(std::string_view json, T& record, std::string* error = nullptr) {
        JsonReader reader;
        T copy = record;
        if (reader.Parse(json)) json_detail::Read(reader, copy);
        if (!reader.ok()) {
            if (error != nullptr) *error = reader.error();
            return false;
        }
        record = std::move(copy);
        return true;
    }

    template <JsonRecord T>
    static std::optional<T> FromJson(std::string_view json, std::string* error = nullptr) {
        T record{};
        if (!FromJsonOverwrite(json, record, error)) return std::nullopt;
        return record;
    }
};

}  // namespace engine
