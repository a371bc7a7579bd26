#pragma once
// The JSON value types by name only, for headers that pass them by reference or pointer. Code that
// reads, builds or writes JSON includes engine/platform/Json.h (the whole library) instead.

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
/// JSON whose objects keep their keys in insertion order (files people read, digests).
using OrderedJson = nlohmann::ordered_json;

}  // namespace engine
