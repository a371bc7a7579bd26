#pragma once
// JSON through nlohmann/json: parsing with a clear error, and plain records (types with a
// Reflect member) written as objects in their declared field order and filled back from JSON.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "engine/reflect/Reflect.h"

namespace engine {

/// Text that is not the JSON expected; what() says where and why.
class JsonError : public std::runtime_error {
  public:
    explicit JsonError(const std::string& what) : std::runtime_error(what), detail_(what) {}
    /// A parse error: what() reads "FILE is not valid JSON: DETAIL"; detail() names the line and
    /// column and what is wrong there, for messages that name the file in their own words.
    JsonError(const std::string& what, std::string detail)
        : std::runtime_error(what), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

  private:
    std::string detail_;
};

/// The deepest nesting of arrays and objects a JSON file may hold (shipped files nest a few
/// levels). Deeper text is refused before it is parsed, so nothing that walks a value
/// recursively (copies, dumps, readers) can run out of stack.
inline constexpr int kMaxJsonDepth = 256;

namespace detail {
/// Throws JsonError naming the file, line and column where `text` nests past kMaxJsonDepth.
void CheckJsonDepth(std::string_view text, const std::string& file);
[[noreturn]] void ThrowParseError(const std::exception& e, const std::string& file);
}  // namespace detail

/// Parses JSON text into any nlohmann JSON type (the save file reads single-precision numbers).
/// Every file the game reads goes through here: a syntax error, a number past the double range
/// or nesting past kMaxJsonDepth throws JsonError naming `file` (when given), line and column.
template <class J>
J ParseJsonAs(std::string_view text, const std::string& file = {}) {
    detail::CheckJsonDepth(text, file);
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        detail::ThrowParseError(e, file);
    }
}

/// ParseJsonAs for the engine's JSON type.
inline Json ParseJson(std::string_view text, const std::string& file = {}) {
    return ParseJsonAs<Json>(text, file);
}
/// The same value with its objects' keys in the order nlohmann keeps them (sorted).
OrderedJson ToOrderedJson(const Json& value);

namespace detail {
OrderedJson RecordFieldsToJson(const std::vector<FieldInfo>& fields);
void FillRecordFields(std::vector<FieldInfo>& fields, const Json& json);
}  // namespace detail

/// The reflected fields of a record as a JSON object, in declared order. Floats are written in
/// their shortest form ("0.1", not "0.10000000149011612"), which reads back to the same float.
template <ReflectedRecord T>
OrderedJson RecordToJson(T& record) {
    std::vector<FieldInfo> fields;
    Reflector r(&fields, nullptr);
    record.Reflect(r);
    return detail::RecordFieldsToJson(fields);
}

/// Fills a record from a JSON object: each key naming a field overwrites it, fields whose keys
/// are absent keep their values, other keys are ignored. On a value of the wrong kind it throws
/// JsonError naming the field, and the record is unchanged.
template <ReflectedRecord T>
void FillRecordFromJson(T& record, const Json& json) {
    static_assert(std::is_copy_assignable_v<T>, "records filled from JSON are copyable");
    T copy = record;
    std::vector<FieldInfo> fields;
    Reflector r(&fields, nullptr);
    copy.Reflect(r);
    detail::FillRecordFields(fields, json);
    record = std::move(copy);
}

}  // namespace engine
