#pragma once
// JSON through nlohmann/json: parsing with a clear error, and plain records (types with a
// Reflect member) written as objects in their declared field order and filled back from JSON.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace engine {

/// JSON whose objects keep their keys in insertion order (files people read, digests).
using OrderedJson = nlohmann::ordered_json;

/// Text that is not the JSON expected; what() says where and why.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Parses JSON text; throws JsonError naming the line and column of a syntax error.
Json ParseJson(std::string_view text);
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
