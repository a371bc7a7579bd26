#pragma once
// Arg: the argument of a scene-control method (none, or one bool, int, float or string) and its
// conversion to the type a method takes.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/platform/JsonFwd.h"

namespace engine {

/// A method argument: none, or one bool, int, float or string.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
std::string ArgToString(const Arg& arg);
Arg ArgFromJson(const Json& v);
Json ArgToJson(const Arg& arg);

namespace detail {
/// A number as an int or a float, saturating at the type's limits (NaN gives 0).
template <typename A>
A NumberTo(double d) {
    if constexpr (std::is_same_v<A, bool>) {
        return d != 0;
    } else {
        if (std::isnan(d)) return A{};
        constexpr double lo = static_cast<double>(std::numeric_limits<A>::lowest());
        constexpr double hi = static_cast<double>(std::numeric_limits<A>::max());
        return d <= lo   ? std::numeric_limits<A>::lowest()
               : d >= hi ? std::numeric_limits<A>::max()
                         : static_cast<A>(d);
    }
}
}  // namespace detail

/// Converts an argument to the type a method takes (numbers convert; a missing value is zero).
template <typename A>
A ConvertArg(const Arg& a) {
    if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return ArgToString(a);
    } else {
        if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
        if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&a)) return detail::NumberTo<A>(*f);
        if (auto* s = std::get_if<std::string>(&a)) {
            try {
                return detail::NumberTo<A>(std::stod(*s));
            } catch (...) {
                return A{};
            }
        }
        return A{};
    }
}

}  // namespace engine
