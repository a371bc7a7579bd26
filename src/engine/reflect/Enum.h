#pragma once
// Names of enumerations for reflection (ENGINE_ENUM) and short readable names of C++ types.

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

struct EnumEntry {
    std::string name;
    int value;
};

namespace detail {
std::vector<EnumEntry> MakeEnumEntries(const char* names, const int* values, size_t count);
std::string Demangle(const char* mangled);
}  // namespace detail

/// Declares the names of an enumeration for reflection, in the namespace of the enumeration:
///     ENGINE_ENUM(MatchValue, Yellow, Blue, Magenta)
#define ENGINE_ENUM(Enum, ...)                                                                      \
    inline std::span<const ::engine::EnumEntry> EnumEntries(Enum) {                                 \
        using enum Enum;                                                                            \
        static const Enum values_[] = {__VA_ARGS__};                                                \
        static const auto entries_ = [] {                                                           \
            int ints[std::size(values_)];                                                           \
            for (size_t i = 0; i < std::size(values_); ++i) ints[i] = static_cast<int>(values_[i]); \
            return ::engine::detail::MakeEnumEntries(#__VA_ARGS__, ints, std::size(values_));       \
        }();                                                                                        \
        return entries_;                                                                            \
    }

template <typename E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
    EnumEntries(e);
};

template <ReflectedEnum E>
std::string EnumName(E value) {
    for (const auto& e : EnumEntries(E{}))
        if (e.value == static_cast<int>(value)) return e.name;
    return std::to_string(static_cast<int>(value));
}

/// A short readable name of a C++ type, for messages.
template <typename T>
std::string TypeNameOf() {
    return detail::Demangle(typeid(T).name());
}

}  // namespace engine
