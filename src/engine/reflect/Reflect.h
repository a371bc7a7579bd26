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
//
// Only the .cpp files that define Reflect functions (or walk fields) include this header; the
// headers that declare them name `engine::Reflector` alone. JSON values are handled here by
// reference only, through functions in Reflect.cpp, so this header needs no more of the JSON
// library than its forward declarations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/JsonFwd.h"
#include "engine/reflect/Arg.h"
#include "engine/reflect/Enum.h"

namespace engine {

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
    struct Entry {
        const LifeToken* token;
        Target target;
    };
    /// The copied tree's tokens with their copies, sorted by token (SortRemap), each token once.
    const std::vector<Entry>* remap = nullptr;
    static void SortRemap(std::vector<Entry>& entries) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::less<const LifeToken*>{}(a.token, b.token);
        });
    }
    const Target* Find(const LifeToken* token) const {
        if (!remap || !token) return nullptr;
        auto it = std::lower_bound(
            remap->begin(), remap->end(), token,
            [](const Entry& e, const LifeToken* t) { return std::less<const LifeToken*>{}(e.token, t); });
        return it != remap->end() && it->token == token ? &it->target : nullptr;
    }
};

struct FieldOps {
    FieldKind kind;
    void (*copy)(void* dst, const void* src, const CopyContext& ctx);
    void (*load)(void* dst, const Json& value, LoadContext& ctx);
    void (*dump)(const void* src, Json& out);
};

struct FieldInfo {
    const char* name;
    void* ptr;
    const FieldOps* ops;
};

/// A reflected field as its place in its object: copies of a type find their fields from this
/// list, made once, instead of listing them again (see detail::MakeLayout).
struct FieldSlot {
    std::ptrdiff_t offset;  // from the object's address as reflected
    const FieldOps* ops;
};

enum class ArgKind { None, Bool, Int, Float, String };

struct MethodInfo {
    std::string name;
    ArgKind arg;
    std::function<void(Component&, const Arg&)> call;
};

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
/// The fields of two instances of one type as places in them (`dstBase`, `srcBase`: the
/// addresses the lists were reflected from, each object spanning `size` bytes from `dstStart`,
/// `srcStart`). Empty with false unless both lists name the same fields at the same places, all
/// inside the objects: a type whose list depends on its values or points outside itself keeps
/// reflecting for every copy.
bool MakeLayout(const std::vector<FieldInfo>& dst, const void* dstBase, const void* dstStart,
                const std::vector<FieldInfo>& src, const void* srcBase, const void* srcStart, size_t size,
                std::vector<FieldSlot>& layout);
/// Copies the fields of a layout from `src` to `dst` (the addresses the layout was made from).
inline void CopyLayout(const std::vector<FieldSlot>& layout, void* dst, const void* src,
                       const CopyContext& ctx) {
    for (const FieldSlot& f : layout)
        f.ops->copy(static_cast<char*>(dst) + f.offset, static_cast<const char*>(src) + f.offset, ctx);
}
std::string KindName(const std::type_info& kind);
/// A float as the JSON number of its shortest decimal form (reads back to the same float).
Json FloatToJson(float value);

// The JSON steps of the field templates below, kept out of line so that this header handles
// JSON values by reference only.
/// The length of a list value; fails the load when the value is not a list.
size_t ListLength(const Json& v, LoadContext& ctx);
const Json& ListItem(const Json& v, size_t index);
/// Resolves an asset name (nullptr for null) to an asset of `kind` that `accepts` takes.
std::shared_ptr<Asset> LoadAsset(const Json& v, const std::type_info& kind, bool (*accepts)(const Asset&),
                                 LoadContext& ctx);
void DumpNull(Json& out);
void DumpBool(bool value, Json& out);
void DumpInt(int value, Json& out);
void DumpFloat(float value, Json& out);
void DumpString(const std::string& value, Json& out);
void DumpVec2(const Vec2& value, Json& out);
void DumpVec3(const Vec3& value, Json& out);
void DumpColor(const Color& value, Json& out);
/// Makes `out` an empty list; DumpListAppend adds a null item and returns it to be filled.
void DumpListStart(Json& out);
Json& DumpListAppend(Json& out);
void DumpObjectTargetTo(const SceneObject* object, Json& out);
void DumpEventTo(const Event& e, Json& out);
void DumpRecordFieldsTo(const std::vector<FieldInfo>& fields, Json& out);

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
            // The record's layout is made from the first copy of the type (records are plain
            // types whose fields are their members); without one each copy lists the fields.
            static const std::pair<bool, std::vector<FieldSlot>> layout = [&] {
                std::vector<FieldInfo> df, sf;
                Reflector rd(&df, nullptr), rs(&sf, nullptr);
                d.Reflect(rd);
                const_cast<T&>(s).Reflect(rs);
                std::pair<bool, std::vector<FieldSlot>> made;
                made.first = MakeLayout(df, &d, &d, sf, &s, &s, sizeof(T), made.second);
                return made;
            }();
            if (layout.first) {
                CopyLayout(layout.second, &d, &s, ctx);
            } else {
                std::vector<FieldInfo> df, sf;
                Reflector rd(&df, nullptr), rs(&sf, nullptr);
                d.Reflect(rd);
                const_cast<T&>(s).Reflect(rs);
                CopyRecordFields(df, sf, ctx);
            }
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
            const size_t n = ListLength(v, ctx);
            d.clear();
            d.resize(n);
            for (size_t i = 0; i < n; ++i) {
                PathScope scope(ctx, "[" + std::to_string(i) + "]");
                FieldTraits<E>::Load(&d[i], ListItem(v, i), ctx);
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
            auto accepts = [](const Asset& a) { return dynamic_cast<const Target*>(&a) != nullptr; };
            d = std::dynamic_pointer_cast<Target>(LoadAsset(v, typeid(Target), accepts, ctx));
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

    static void Dump(const void* src, Json& out) {
        const T& s = *static_cast<const T*>(src);
        if constexpr (std::is_same_v<T, float>) {
            DumpFloat(s, out);
        } else if constexpr (std::is_same_v<T, bool>) {
            DumpBool(s, out);
        } else if constexpr (std::is_same_v<T, int>) {
            DumpInt(s, out);
        } else if constexpr (std::is_same_v<T, std::string>) {
            DumpString(s, out);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            DumpVec2(s, out);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            DumpVec3(s, out);
        } else if constexpr (std::is_same_v<T, Color>) {
            DumpColor(s, out);
        } else if constexpr (ReflectedEnum<T>) {
            DumpString(EnumName(s), out);
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            DumpListStart(out);
            for (const auto& e : s) FieldTraits<E>::Dump(&e, DumpListAppend(out));
        } else if constexpr (IsRef<T>::value) {
            if (!s) {
                DumpNull(out);
            } else if constexpr (std::is_same_v<typename IsRef<T>::Target, SceneObject>) {
                DumpObjectTargetTo(s.Get(), out);
            } else {
                DumpObjectTargetTo(&s->Object(), out);
            }
        } else if constexpr (IsAssetRef<T>::value) {
            if (!s)
                DumpNull(out);
            else
                DumpString(s->name, out);
        } else if constexpr (ReflectedRecord<T>) {
            std::vector<FieldInfo> fields;
            Reflector r(&fields, nullptr);
            const_cast<T&>(s).Reflect(r);
            DumpRecordFieldsTo(fields, out);
        } else if constexpr (std::is_same_v<T, Event>) {
            DumpEventTo(s, out);
        } else {
            DumpNull(out);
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
