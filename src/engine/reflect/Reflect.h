#pragma once
// Reflection: each component lists its scene-set fields and scene-control methods once, in
//
//     void Reflect(engine::Reflector& r) override {
//         Base::Reflect(r);
//         r.Field("swapTime", swapTime);
//         r.Method("BeginGame", &GameManager::BeginGame);
//     }
//
// That one list drives scene loading, template cloning with reference remapping, state dumps and
// invocation by name. Field kinds: bool, int, float, string, enumerations (ENGINE_ENUM), Vec2,
// Vec3, Color, std::vector of these, Ref<SceneObject>, Ref<component>, AssetRef<asset>, nested
// records (plain types with a Reflect(Reflector&) member) and Event.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

using Json = nlohmann::json;

/// A method argument: none, or one bool, int, float or string.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
std::string ArgToString(const Arg& arg);
Arg ArgFromJson(const Json& v);
Json ArgToJson(const Arg& arg);

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    List,
    ObjectRef,
    ComponentRef,
    Asset,
    Record,
    Event
};

class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What field loaders need from the file being read: objects by id, templates and assets by name.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    virtual SceneObject* ObjectById(int64_t id) = 0;
    virtual SceneObject* Template(const std::string& name) = 0;
    virtual std::shared_ptr<Asset> FindAsset(std::type_index kind, const std::string& name) = 0;
    /// Throws a LoadError naming the field path being loaded.
    [[noreturn]] void Fail(const std::string& message) const;
    std::string FieldPath() const;
    std::vector<std::string> path;
};

/// Maps the objects and components of a template tree to their copies (by life token).
struct CopyContext {
    struct Target {
        SceneObject* object = nullptr;
        Component* component = nullptr;
    };
    const std::unordered_map<const LifeToken*, Target>* remap = nullptr;
    const Target* Find(const LifeToken* token) const {
        if (!remap || !token) return nullptr;
        auto it = remap->find(token);
        return it == remap->end() ? nullptr : &it->second;
    }
};

struct FieldOps {
    FieldKind kind;
    void (*copy)(void* dst, const void* src, const CopyContext& ctx);
    void (*load)(void* dst, const Json& value, LoadContext& ctx);
    Json (*dump)(const void* src);
};

struct FieldInfo {
    const char* name;
    void* ptr;
    const FieldOps* ops;
};

enum class ArgKind { None, Bool, Int, Float, String };

struct MethodInfo {
    std::string name;
    ArgKind arg;
    std::function<void(Component&, const Arg&)> call;
};

/// Converts an argument to the type a method takes (numbers convert; a missing value is zero).
template <typename A>
A ConvertArg(const Arg& a);

template <typename T>
const FieldOps& OpsFor();

class Reflector {
  public:
    Reflector(std::vector<FieldInfo>* fields, std::vector<MethodInfo>* methods)
        : fields_(fields), methods_(methods) {}

    template <typename T>
    void Field(const char* name, T& value) {
        if (fields_) fields_->push_back({name, static_cast<void*>(&value), &OpsFor<T>()});
    }
    template <typename C, typename R>
    void Method(const char* name, R (C::*fn)()) {
        if (!methods_) return;
        methods_->push_back(
            {name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); }});
    }
    template <typename C, typename R, typename A>
    void Method(const char* name, R (C::*fn)(A)) {
        if (!methods_) return;
        using D = std::decay_t<A>;
        static_assert(std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                          std::is_same_v<D, std::string>,
                      "scene-control methods take no argument or one bool, int, float or string");
        ArgKind kind = std::is_same_v<D, bool>    ? ArgKind::Bool
                       : std::is_same_v<D, int>   ? ArgKind::Int
                       : std::is_same_v<D, float> ? ArgKind::Float
                                                  : ArgKind::String;
        methods_->push_back(
            {name, kind, [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(ConvertArg<D>(a)); }});
    }

  private:
    std::vector<FieldInfo>* fields_;
    std::vector<MethodInfo>* methods_;
};

// Enumerations --------------------------------------------------------------------------------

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

// Field kinds ---------------------------------------------------------------------------------

template <typename T>
concept ReflectedRecord = !std::is_base_of_v<Component, T> && requires(T & t, Reflector& r) {
    t.Reflect(r);
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsAssetRef : std::false_type {};
template <typename T>
struct IsAssetRef<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};

class Event;

namespace detail {

void LoadBool(bool& dst, const Json& v, LoadContext& ctx);
void LoadInt(int& dst, const Json& v, LoadContext& ctx);
void LoadFloat(float& dst, const Json& v, LoadContext& ctx);
void LoadString(std::string& dst, const Json& v, LoadContext& ctx);
void LoadVec2(Vec2& dst, const Json& v, LoadContext& ctx);
void LoadVec3(Vec3& dst, const Json& v, LoadContext& ctx);
void LoadColor(Color& dst, const Json& v, LoadContext& ctx);
void LoadEnum(int& dst, std::span<const EnumEntry> entries, const Json& v, LoadContext& ctx);
/// Resolves {"id": N}, N or {"template": "Name"} to an object (nullptr for null).
SceneObject* LoadObjectTarget(const Json& v, LoadContext& ctx);
Json DumpObjectTarget(const SceneObject* object);
void LoadEvent(Event& dst, const Json& v, LoadContext& ctx);
Json DumpEvent(const Event& e);
void CopyEvent(Event& dst, const Event& src, const CopyContext& ctx);
void LoadRecordFields(std::vector<FieldInfo>& fields, const Json& v, LoadContext& ctx);
Json DumpRecordFields(const std::vector<FieldInfo>& fields);
void CopyRecordFields(std::vector<FieldInfo>& dst, const std::vector<FieldInfo>& src, const CopyContext& ctx);
std::string KindName(const std::type_info& kind);
/// A float as the JSON number of its shortest decimal form (reads back to the same float).
Json FloatToJson(float value);

struct PathScope {
    PathScope(LoadContext& c, std::string part) : ctx(c) { ctx.path.push_back(std::move(part)); }
    ~PathScope() { ctx.path.pop_back(); }
    LoadContext& ctx;
};

template <typename T>
struct FieldTraits {
    static void Copy(void* dst, const void* src, const CopyContext& ctx) {
        T& d = *static_cast<T*>(dst);
        const T& s = *static_cast<const T*>(src);
        if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(&d[i], &s[i], ctx);
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            const auto* mapped = ctx.Find(s.Get() ? s.Token() : nullptr);
            if (!mapped) {
                d = s;
            } else if constexpr (std::is_same_v<Target, SceneObject>) {
                d = Ref<SceneObject>(mapped->object);
            } else {
                d = Ref<Target>(dynamic_cast<Target*>(mapped->component));
            }
        } else if constexpr (ReflectedRecord<T>) {
            std::vector<FieldInfo> df, sf;
            Reflector rd(&df, nullptr), rs(&sf, nullptr);
            d.Reflect(rd);
            const_cast<T&>(s).Reflect(rs);
            CopyRecordFields(df, sf, ctx);
        } else if constexpr (std::is_same_v<T, Event>) {
            CopyEvent(d, s, ctx);
        } else {
            d = s;
        }
    }

    static void Load(void* dst, const Json& v, LoadContext& ctx) {
        T& d = *static_cast<T*>(dst);
        if constexpr (std::is_same_v<T, bool>) {
            LoadBool(d, v, ctx);
        } else if constexpr (std::is_same_v<T, int>) {
            LoadInt(d, v, ctx);
        } else if constexpr (std::is_same_v<T, float>) {
            LoadFloat(d, v, ctx);
        } else if constexpr (std::is_same_v<T, std::string>) {
            LoadString(d, v, ctx);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            LoadVec2(d, v, ctx);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            LoadVec3(d, v, ctx);
        } else if constexpr (std::is_same_v<T, Color>) {
            LoadColor(d, v, ctx);
        } else if constexpr (ReflectedEnum<T>) {
            int value = static_cast<int>(d);
            LoadEnum(value, EnumEntries(T{}), v, ctx);
            d = static_cast<T>(value);
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            if (!v.is_array()) ctx.Fail("expected a list");
            d.clear();
            d.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope scope(ctx, "[" + std::to_string(i) + "]");
                FieldTraits<E>::Load(&d[i], v[i], ctx);
            }
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            SceneObject* object = LoadObjectTarget(v, ctx);
            if constexpr (std::is_same_v<Target, SceneObject>) {
                d = Ref<SceneObject>(object);
            } else {
                if (!object) {
                    d = nullptr;
                } else {
                    Target* t = object->GetComponent<Target>();
                    if (!t) ctx.Fail("object '" + object->Name() + "' has no " + TypeNameOf<Target>());
                    d = Ref<Target>(t);
                }
            }
        } else if constexpr (IsAssetRef<T>::value) {
            using Target = typename IsAssetRef<T>::Target;
            if (v.is_null()) {
                d = nullptr;
            } else {
                if (!v.is_string()) ctx.Fail("expected an asset name");
                auto asset =
                    std::dynamic_pointer_cast<Target>(ctx.FindAsset(typeid(Target), v.get<std::string>()));
                if (!asset)
                    ctx.Fail("unknown " + KindName(typeid(Target)) + " asset '" + v.get<std::string>() + "'");
                d = asset;
            }
        } else if constexpr (ReflectedRecord<T>) {
            std::vector<FieldInfo> fields;
            Reflector r(&fields, nullptr);
            d.Reflect(r);
            LoadRecordFields(fields, v, ctx);
        } else if constexpr (std::is_same_v<T, Event>) {
            LoadEvent(d, v, ctx);
        } else {
            static_assert(sizeof(T) == 0, "unsupported reflected field type");
        }
    }

    static Json Dump(const void* src) {
        const T& s = *static_cast<const T*>(src);
        if constexpr (std::is_same_v<T, float>) {
            return FloatToJson(s);
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                             std::is_same_v<T, std::string>) {
            return Json(s);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            return Json::array({FloatToJson(s.x), FloatToJson(s.y)});
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return Json::array({FloatToJson(s.x), FloatToJson(s.y), FloatToJson(s.z)});
        } else if constexpr (std::is_same_v<T, Color>) {
            return Json::array({FloatToJson(s.r), FloatToJson(s.g), FloatToJson(s.b), FloatToJson(s.a)});
        } else if constexpr (ReflectedEnum<T>) {
            return Json(EnumName(s));
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            Json out = Json::array();
            for (const auto& e : s) out.push_back(FieldTraits<E>::Dump(&e));
            return out;
        } else if constexpr (IsRef<T>::value) {
            if (!s) return nullptr;
            if constexpr (std::is_same_v<typename IsRef<T>::Target, SceneObject>) {
                return DumpObjectTarget(s.Get());
            } else {
                return DumpObjectTarget(&s->Object());
            }
        } else if constexpr (IsAssetRef<T>::value) {
            if (!s) return nullptr;
            return Json(s->name);
        } else if constexpr (ReflectedRecord<T>) {
            std::vector<FieldInfo> fields;
            Reflector r(&fields, nullptr);
            const_cast<T&>(s).Reflect(r);
            return DumpRecordFields(fields);
        } else if constexpr (std::is_same_v<T, Event>) {
            return DumpEvent(s);
        } else {
            return nullptr;
        }
    }

    static constexpr FieldKind Kind() {
        if constexpr (std::is_same_v<T, bool>)
            return FieldKind::Bool;
        else if constexpr (std::is_same_v<T, int>)
            return FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>)
            return FieldKind::Float;
        else if constexpr (std::is_same_v<T, std::string>)
            return FieldKind::String;
        else if constexpr (std::is_same_v<T, Vec2>)
            return FieldKind::Vec2;
        else if constexpr (std::is_same_v<T, Vec3>)
            return FieldKind::Vec3;
        else if constexpr (std::is_same_v<T, Color>)
            return FieldKind::Color;
        else if constexpr (std::is_enum_v<T>)
            return FieldKind::Enum;
        else if constexpr (IsVector<T>::value)
            return FieldKind::List;
        else if constexpr (IsRef<T>::value) {
            return std::is_same_v<typename IsRef<T>::Target, SceneObject> ? FieldKind::ObjectRef
                                                                          : FieldKind::ComponentRef;
        } else if constexpr (IsAssetRef<T>::value)
            return FieldKind::Asset;
        else if constexpr (std::is_same_v<T, Event>)
            return FieldKind::Event;
        else
            return FieldKind::Record;
    }
};

}  // namespace detail

template <typename T>
const FieldOps& OpsFor() {
    static const FieldOps ops{detail::FieldTraits<T>::Kind(), &detail::FieldTraits<T>::Copy,
                              &detail::FieldTraits<T>::Load, &detail::FieldTraits<T>::Dump};
    return ops;
}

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

// Whole components ----------------------------------------------------------------------------

/// The reflected fields of a component, in declared order.
std::vector<FieldInfo> FieldsOf(Component& component);
/// Copies every reflected field of `src` into `dst` (same type), remapping references.
void CopyFields(Component& dst, const Component& src, const CopyContext& ctx);
/// Sets fields from a JSON object of field name to value; an unknown field fails the load.
void LoadFields(Component& component, const Json& fields, LoadContext& ctx);
/// The reflected fields as a JSON object (state dumps).
Json DumpFields(Component& component);
/// The scene-control method of this name, or nullptr.
const MethodInfo* FindMethod(Component& component, const std::string& name);
/// Invokes a scene-control method by name; false (with a warning) when there is none.
bool InvokeMethod(Component& component, const std::string& name, const Arg& arg = {});

}  // namespace engine
