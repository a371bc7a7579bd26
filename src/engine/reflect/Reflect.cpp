/*
 * Turns reflected fields into JSON and back, copies them between components, and finds and runs
 * methods by name. A component's Reflect fills a list of field addresses, each with a table of
 * copy, load and dump functions, and the functions here walk that list. Those tables lead back
 * into the detail functions, so records, lists and events nest to any depth. Loading checks
 * strictly and stops at the first bad value with a LoadError that gives the field path kept in
 * LoadContext. Copy layouts and method tables are cached in the component's TypeInfo after first
 * use.
 */
#include "engine/reflect/Reflect.h"

#include <cxxabi.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string ArgToString(const Arg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) {
        return ShortestFloatText(*f);
    }
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return "";
}

namespace {
// Doubles of this magnitude or more round to infinity as floats.
constexpr double kFloatLimit = 0x1.ffffffp+127;
// The limit lies halfway between the largest float and 2^128, and that tie already rounds up to
// infinity, hence the strict comparison. NaN compares false and is refused too.
bool FitsFloat(double d) {
    return std::fabs(d) < kFloatLimit;
}
}  // namespace

// The JSON spelling picks the type: 3 gives an int, 3.0 a float, and 3000000000 a float because it
// exceeds INT32_MAX. Null, lists and objects give the empty argument.
Arg ArgFromJson(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) {
        // Unsigned values are compared as uint64_t, since one above the int64_t range would read
        // as negative and seem to fit.
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= INT32_MAX
                              : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        // An integer too large for an int stays the number it is rather than wrapping around.
        return fits ? Arg(static_cast<int>(v.get<int64_t>())) : Arg(static_cast<float>(v.get<double>()));
    }
    // A number past the float range gives no argument rather than an infinite one.
    if (v.is_number()) return FitsFloat(v.get<double>()) ? Arg(static_cast<float>(v.get<double>())) : Arg();
    if (v.is_string()) return v.get<std::string>();
    return std::monostate{};
}

Json ArgToJson(const Arg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return nullptr;
}

// Joins the parts with dots, except before an index: "onClick", "[2]", "target" gives
// "onClick[2].target".
std::string LoadContext::FieldPath() const {
    std::string out;
    for (const auto& p : path) {
        if (!out.empty() && p[0] != '[') out += '.';
        out += p;
    }
    return out;
}

// Never returns, and the loaders rely on that: after a failed check they go on to use the value
// without an else. The path is read before the throw, because unwinding pops it through PathScope.
void LoadContext::Fail(const std::string& message) const {
    const std::string where = FieldPath();
    throw LoadError(where.empty() ? message : "field '" + where + "': " + message);
}

namespace detail {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is copied into a string and then
    // released with free; on failure the mangled name is kept.
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    std::free(out);
    // Keep it short: drop the engine's namespace.
    const std::string prefix = "engine::";
    // Only a leading prefix is dropped; one inside template arguments stays.
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    return name;
}

// Pairs the comma-separated names with the values by position: "Idle, Run" with {0, 5} gives Idle
// = 0 and Run = 5. The values array must hold at least count items; if the text has fewer names,
// the remaining entries get empty ones.
std::vector<EnumEntry> MakeEnumEntries(const char* names, const int* values, size_t count) {
    std::vector<EnumEntry> out;
    std::string all(names);
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t end = all.find(',', start);
        std::string n = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t b = n.find_first_not_of(" \t\n");
        const size_t e = n.find_last_not_of(" \t\n");
        n = (b == std::string::npos) ? "" : n.substr(b, e - b + 1);
        out.push_back({n, values[i]});
        // After the last name the start rests at the end of the text, where substr is still valid
        // and gives an empty string.
        start = (end == std::string::npos) ? all.size() : end + 1;
    }
    return out;
}

Json FloatToJson(float value) {
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(value)) return nullptr;
    // Widening the float directly would write 0.1f as 0.10000000149011612.
    return Json(ShortestFloatAsDouble(value));
}

std::string KindName(const std::type_info& kind) {
    return Demangle(kind.name());
}

void LoadBool(bool& dst, const Json& v, LoadContext& ctx) {
    if (!v.is_boolean()) ctx.Fail("expected true or false");
    dst = v.get<bool>();
}

void LoadInt(int& dst, const Json& v, LoadContext& ctx) {
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) ctx.Fail("integer out of range");
        dst = static_cast<int>(n);
        return;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole number written with a decimal point or exponent is accepted, so 3.0 loads as 3
        // while 3.5 fails. The range is tested before the cast, which is undefined for values an
        // int cannot hold.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= INT32_MAX) {
            dst = static_cast<int>(d);
            return;
        }
    }
    ctx.Fail("expected an integer");
}

void LoadFloat(float& dst, const Json& v, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number");
    // Checked as a double before narrowing, so 1e39 fails the load instead of becoming infinity.
    if (!FitsFloat(v.get<double>())) ctx.Fail("number out of range");
    dst = static_cast<float>(v.get<double>());
}

void LoadString(std::string& dst, const Json& v, LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail("expected a string");
    dst = v.get<std::string>();
}

namespace {
float Number(const Json& v, LoadContext& ctx) {
    float f = 0;
    LoadFloat(f, v, ctx);
    return f;
}
// Only a missing key takes the fallback; a key that is present with a wrong value, null included,
// fails the load.
float Member(const Json& v, const char* key, float fallback, LoadContext& ctx) {
    auto it = v.find(key);
    return it == v.end() ? fallback : Number(*it, ctx);
}
// Refuses a misspelt key, which would otherwise leave its component at the fallback without
// notice.
void CheckKeys(const Json& v, std::initializer_list<const char*> keys, LoadContext& ctx) {
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) ctx.Fail("unknown key '" + it.key() + "'");
    }
}
}  // namespace

// The destination is assigned only after both numbers have loaded, so a failure leaves it
// unchanged. In the object form a missing component is 0: {"y": 2} gives (0, 2).
void LoadVec2(Vec2& dst, const Json& v, LoadContext& ctx) {
    if (v.is_array() && v.size() == 2) {
        dst = {Number(v[0], ctx), Number(v[1], ctx)};
    } else if (v.is_object()) {
        CheckKeys(v, {"x", "y"}, ctx);
        dst = {Member(v, "x", 0, ctx), Member(v, "y", 0, ctx)};
    } else {
        ctx.Fail("expected [x, y]");
    }
}

void LoadVec3(Vec3& dst, const Json& v, LoadContext& ctx) {
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        // Two numbers are enough for a position in the plane; z is then 0.
        dst = {Number(v[0], ctx), Number(v[1], ctx), v.size() == 3 ? Number(v[2], ctx) : 0.0f};
    } else if (v.is_object()) {
        CheckKeys(v, {"x", "y", "z"}, ctx);
        dst = {Member(v, "x", 0, ctx), Member(v, "y", 0, ctx), Member(v, "z", 0, ctx)};
    } else {
        ctx.Fail("expected [x, y] or [x, y, z]");
    }
}

// Alpha defaults to 1 in all three forms. List and object components are taken as given, without
// clamping to 0..1; only the hex form is scaled, from bytes.
void LoadColor(Color& dst, const Json& v, LoadContext& ctx) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        dst = {Number(v[0], ctx), Number(v[1], ctx), Number(v[2], ctx),
               v.size() == 4 ? Number(v[3], ctx) : 1.0f};
        return;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned value = 0;
            auto r = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
            // The parse must also reach the end of the text, since from_chars stops quietly at the
            // first character that is not a hex digit. A string refused here falls through to the
            // failure at the end.
            if (r.ec == std::errc() && r.ptr == s.data() + s.size()) {
                // Six digits get an opaque alpha byte so that both lengths unpack alike: "#ff8000"
                // becomes 0xff8000ff, giving red 1, green 128/255, blue 0 and alpha 1.
                if (s.size() == 7) value = (value << 8) | 0xff;
                dst = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
                       ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
                return;
            }
        }
    }
    if (v.is_object()) {
        CheckKeys(v, {"r", "g", "b", "a"}, ctx);
        dst = {Member(v, "r", 0, ctx), Member(v, "g", 0, ctx), Member(v, "b", 0, ctx),
               Member(v, "a", 1, ctx)};
        return;
    }
    ctx.Fail("expected a colour: [r, g, b, a] or \"#rrggbb\"");
}

// Accepts a name or a number, but a number must belong to an entry, so no value outside the list
// gets into the enum. Where entries share a name or number, the first one is used.
void LoadEnum(int& dst, std::span<const EnumEntry> entries, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        for (const auto& e : entries)
            if (e.name == name) {
                dst = e.value;
                return;
            }
        std::string names;
        for (const auto& e : entries) names += (names.empty() ? "" : ", ") + e.name;
        ctx.Fail("unknown value '" + name + "' (one of " + names + ")");
    }
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        for (const auto& e : entries)
            if (e.value == n) {
                dst = e.value;
                return;
            }
        ctx.Fail("no value numbered " + std::to_string(n));
    }
    ctx.Fail("expected a value name");
}

// A null result means the JSON was null; an id or template that cannot be found fails the load
// instead of leaving an empty reference.
SceneObject* LoadObjectTarget(const Json& v, LoadContext& ctx) {
    if (v.is_null()) return nullptr;
    if (v.is_number_integer()) {
        SceneObject* o = ctx.ObjectById(v.get<int64_t>());
        if (!o) ctx.Fail("no object with id " + std::to_string(v.get<int64_t>()));
        return o;
    }
    if (v.is_object()) {
        // The id must be the only key, so an object that gives both an id and a template is
        // refused rather than one of them being ignored.
        if (auto it = v.find("id"); it != v.end() && v.size() == 1) {
            if (!it->is_number_integer()) ctx.Fail("an id is an integer");
            SceneObject* o = ctx.ObjectById(it->get<int64_t>());
            if (!o) ctx.Fail("no object with id " + std::to_string(it->get<int64_t>()));
            return o;
        }
        if (auto it = v.find("template"); it != v.end() && v.size() == 1) {
            if (!it->is_string()) ctx.Fail("a template is named by a string");
            SceneObject* t = ctx.Template(it->get<std::string>());
            if (!t) ctx.Fail("unknown template '" + it->get<std::string>() + "'");
            return t;
        }
    }
    ctx.Fail("expected a reference: {\"id\": N}, {\"template\": \"Name\"} or null");
}

// Describes state for a reader: the {"object": ...} form is not one that LoadObjectTarget accepts,
// so a dump with such references cannot be loaded back.
Json DumpObjectTarget(const SceneObject* object) {
    if (!object) return nullptr;
    if (object->IsTemplate()) return Json{{"template", object->Name()}};
    return Json{{"object", object->Name()}};
}

void LoadEvent(Event& dst, const Json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list of calls");
    // Replaces the scene calls only; callbacks added in code stay. If a later call fails to load,
    // the calls before it remain in the event.
    dst.calls.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        // Adds the index to the path for this round of the loop, so an error inside reads like
        // "onClick[1].target", and removes it again even when a loader throws.
        PathScope scope(ctx, "[" + std::to_string(i) + "]");
        const Json& c = v[i];
        if (!c.is_object()) ctx.Fail("expected a call {\"method\": ...}");
        EventCall call;
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key == "target") {
                PathScope s(ctx, "target");
                call.target = Ref<SceneObject>(LoadObjectTarget(*it, ctx));
            } else if (key == "component" || key == "type") {
                if (!it->is_string()) ctx.Fail("'" + key + "' is a type name");
                call.component = it->get<std::string>();
            } else if (key == "object") {
                if (!it->is_string()) ctx.Fail("'object' is an object name");
                call.objectName = it->get<std::string>();
            } else if (key == "method") {
                if (!it->is_string()) ctx.Fail("'method' is a method name");
                call.method = it->get<std::string>();
            } else if (key == "arg") {
                call.arg = ArgFromJson(*it);
                // An empty argument means "pass the event's value" to Invoke, so a null or
                // unusable one must not be stored as if it had been left out.
                if (std::holds_alternative<std::monostate>(call.arg))
                    ctx.Fail("'arg' is a bool, a number in range or a string");
            } else {
                ctx.Fail("unknown key '" + key + "' in a call");
            }
        }
        if (call.method.empty()) ctx.Fail("a call needs a method");
        // A target given as null counts as none, so the call then needs a component or an object
        // name.
        if (!call.target && call.component.empty() && call.objectName.empty())
            ctx.Fail("a call needs a target, a component type or an object name");
        // SceneObject is exempt because Invoke handles that name itself, without the type table.
        // The method name is not checked here; a wrong one shows up as a warning when the event
        // fires.
        if (!call.component.empty() && call.component != "SceneObject" &&
            !World::Current().Types().Find(call.component))
            ctx.Fail("unknown component type '" + call.component + "'");
        dst.calls.push_back(std::move(call));
    }
}

Json DumpEvent(const Event& e) {
    Json out = Json::array();
    for (const auto& c : e.calls) {
        // Only the method is always written; the other keys appear when set, so a missing "arg"
        // means the call passes the event's value.
        Json j{{"method", c.method}};
        if (c.target) j["target"] = DumpObjectTarget(c.target.Get());
        if (!c.component.empty()) j["component"] = c.component;
        if (!c.objectName.empty()) j["object"] = c.objectName;
        if (!std::holds_alternative<std::monostate>(c.arg)) j["arg"] = ArgToJson(c.arg);
        out.push_back(std::move(j));
    }
    return out;
}

void CopyEvent(Event& dst, const Event& src, const CopyContext& ctx) {
    // Scene calls are copied but callbacks added in code are not, so the copy keeps its own
    // listeners.
    dst.calls = src.calls;
    // A target inside the copied tree is redirected to its copy; one outside the tree has no entry
    // in the map and stays shared with the source.
    for (auto& c : dst.calls)
        if (const auto* m = ctx.Find(c.target.Get() ? c.target.Token() : nullptr))
            c.target = Ref<SceneObject>(m->object);
}

// Sets only the fields named in the JSON, in place; the others keep their present values. A
// failure leaves the fields already read changed.
void LoadRecordFields(std::vector<FieldInfo>& fields, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected an object of fields");
    // The names measured once, so that each key is compared in full only with names of its length;
    // the last field of a name is the one set (searched from the end).
    constexpr size_t kOnStack = 64;
    std::array<std::string_view, kOnStack> few;
    std::vector<std::string_view> many;
    if (fields.size() > kOnStack) many.resize(fields.size());
    std::string_view* names = fields.size() > kOnStack ? many.data() : few.data();
    for (size_t i = 0; i < fields.size(); ++i) names[i] = fields[i].name;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        FieldInfo* f = nullptr;
        // The index is tested and then lowered, so three fields are visited as 2, 1, 0 and an
        // empty list is skipped without the unsigned index wrapping.
        for (size_t i = fields.size(); i-- > 0;)
            if (names[i] == key) {
                f = &fields[i];
                break;
            }
        if (!f) ctx.Fail("unknown field '" + key + "'");
        PathScope scope(ctx, it.key());
        f->ops->load(f->ptr, *it, ctx);
    }
}

Json DumpRecordFields(const std::vector<FieldInfo>& fields) {
    Json out = Json::object();
    // Indexing by name creates a null entry that the dump function fills. If two fields share a
    // name the later one remains, the same one that loading would set.
    for (const auto& f : fields) f.ops->dump(f.ptr, out[f.name]);
    return out;
}

size_t ListLength(const Json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list");
    return v.size();
}

// The index must be below ListLength, as indexing a const JSON list does no range check.
const Json& ListItem(const Json& v, size_t index) {
    return v[index];
}

std::shared_ptr<Asset> LoadAsset(const Json& v, const std::type_info& kind, bool (*accepts)(const Asset&),
                                 LoadContext& ctx) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) ctx.Fail("expected an asset name");
    auto asset = ctx.FindAsset(kind, v.get<std::string>());
    // The accepts test rejects an asset of the wrong class here; otherwise the caller's pointer
    // cast would turn it into an empty reference without an error.
    if (!asset || !accepts(*asset))
        ctx.Fail("unknown " + KindName(kind) + " asset '" + v.get<std::string>() + "'");
    return asset;
}

void DumpNull(Json& out) {
    out = nullptr;
}
void DumpBool(bool value, Json& out) {
    out = value;
}
void DumpInt(int value, Json& out) {
    out = value;
}
void DumpFloat(float value, Json& out) {
    out = FloatToJson(value);
}
void DumpString(const std::string& value, Json& out) {
    out = value;
}
void DumpVec2(const Vec2& value, Json& out) {
    out = Json::array({FloatToJson(value.x), FloatToJson(value.y)});
}
void DumpVec3(const Vec3& value, Json& out) {
    out = Json::array({FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z)});
}
void DumpColor(const Color& value, Json& out) {
    out =
        Json::array({FloatToJson(value.r), FloatToJson(value.g), FloatToJson(value.b), FloatToJson(value.a)});
}
void DumpListStart(Json& out) {
    out = Json::array();
}
// The returned reference lasts only until the next append, which may move the items, so fill each
// item before adding another.
Json& DumpListAppend(Json& out) {
    out.push_back(nullptr);
    return out.back();
}
void DumpObjectTargetTo(const SceneObject* object, Json& out) {
    out = DumpObjectTarget(object);
}
void DumpEventTo(const Event& e, Json& out) {
    out = DumpEvent(e);
}
void DumpRecordFieldsTo(const std::vector<FieldInfo>& fields, Json& out) {
    out = DumpRecordFields(fields);
}

// Fields are paired by position, not by name, so both lists must come from the same type; anything
// beyond the shorter list is left alone.
void CopyRecordFields(std::vector<FieldInfo>& dst, const std::vector<FieldInfo>& src,
                      const CopyContext& ctx) {
    const size_t n = std::min(dst.size(), src.size());
    for (size_t i = 0; i < n; ++i) dst[i].ops->copy(dst[i].ptr, src[i].ptr, ctx);
}

bool MakeLayout(const std::vector<FieldInfo>& dst, const void* dstBase, const void* dstStart,
                const std::vector<FieldInfo>& src, const void* srcBase, const void* srcStart, size_t size,
                std::vector<FieldSlot>& layout) {
    layout.clear();
    if (dst.size() != src.size()) return false;
    // The addresses are compared as integers, since ordering or subtracting pointers into
    // different objects is not defined.
    const auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const auto inside = [&](const void* field, const void* start) {
        return address(field) >= address(start) && address(field) < address(start) + size;
    };
    for (size_t i = 0; i < src.size(); ++i) {
        // Measured from the reflected address, while the bounds are measured from the start of the
        // whole object. With bases at 0x1000 and 0x2000, fields at 0x1018 and 0x2018 both give 24
        // and agree.
        const auto offset = static_cast<std::ptrdiff_t>(address(src[i].ptr) - address(srcBase));
        // OpsFor keeps one table for each field type, so equal table pointers mean equal field
        // types.
        if (src[i].ops != dst[i].ops ||
            static_cast<std::ptrdiff_t>(address(dst[i].ptr) - address(dstBase)) != offset ||
            !inside(src[i].ptr, srcStart) || !inside(dst[i].ptr, dstStart)) {
            // Cleared so that a half-built layout is not left for the caller.
            layout.clear();
            return false;
        }
        layout.push_back({offset, src[i].ops});
    }
    return true;
}

}  // namespace detail

// The entries point into the component itself, so the list must not outlive it. With no method
// list given, the Reflector ignores Method calls.
std::vector<FieldInfo> FieldsOf(Component& component) {
    std::vector<FieldInfo> fields;
    Reflector r(&fields, nullptr);
    component.Reflect(r);
    return fields;
}

void CopyFields(Component& dst, const Component& src, const CopyContext& ctx) {
    // Kept between calls to reuse their memory, so they must be emptied before each use.
    thread_local std::vector<FieldInfo> df, sf;
    df.clear();
    sf.clear();
    // Two components of one registered type copy through the type's layout, made from the first
    // pair copied (both checked to be exactly of that type).
    const TypeInfo* type = src.Type();
    // The registered type alone is not enough: the dynamic types must match as well, because a
    // layout's offsets hold for one exact class.
    const bool sameType = type && dst.Type() == type && typeid(dst) == typeid(src);
    // 1 means the layout can be used, 0 that none has been tried, and -1 that the type was refused
    // and lists its fields for every copy.
    if (sameType && type->layoutState == 1) {
        detail::CopyLayout(type->layout, &dst, &src, ctx);
        return;
    }
    Reflector rd(&df, nullptr), rs(&sf, nullptr);
    dst.Reflect(rd);
    // Reflect is not const because loading uses it too; here the source's fields are only read,
    // through copy functions that take them as const.
    const_cast<Component&>(src).Reflect(rs);
    if (sameType && type->layoutState == 0) {
        const bool exact = std::type_index(typeid(src)) == type->type && type->size > 0;
        // The cast to void pointer gives the start of the complete object, from which the type's
        // size is counted; the Component part may begin elsewhere inside it.
        type->layoutState =
            exact && detail::MakeLayout(df, &dst, dynamic_cast<const void*>(&dst), sf, &src,
                                        dynamic_cast<const void*>(&src), type->size, type->layout)
                ? 1
                : -1;
    }
    // The copy that builds the layout still goes through the lists; later copies of the type take
    // the short way above.
    const size_t n = std::min(df.size(), sf.size());
    for (size_t i = 0; i < n; ++i) df[i].ops->copy(df[i].ptr, sf[i].ptr, ctx);
}

void LoadFields(Component& component, const Json& fields, LoadContext& ctx) {
    auto list = FieldsOf(component);
    detail::LoadRecordFields(list, fields, ctx);
}

Json DumpFields(Component& component) {
    return detail::DumpRecordFields(FieldsOf(component));
}

const MethodInfo* FindMethod(Component& component, const std::string& name) {
    const TypeInfo* type = component.Type();
    if (!type) {
        // Unregistered (test) types: gather the table each time.
        thread_local std::vector<MethodInfo> methods;
        // The table is shared by all unregistered types on this thread, so a returned pointer
        // holds only until the next such lookup.
        methods.clear();
        Reflector r(nullptr, &methods);
        component.Reflect(r);
        for (auto& m : methods)
            if (m.name == name) return &m;
        return nullptr;
    }
    // Built from the first component asked and then used for every other one of the type, so a
    // Reflect function must list the same methods whatever the instance's state.
    if (!type->methodsBuilt) {
        Reflector r(nullptr, &type->methods);
        component.Reflect(r);
        type->methodsBuilt = true;
    }
    // The first method of a name wins, whereas loading sets the last field of a name.
    for (auto& m : type->methods)
        if (m.name == name) return &m;
    return nullptr;
}

bool InvokeMethod(Component& component, const std::string& name, const Arg& arg) {
    const MethodInfo* m = FindMethod(component, name);
    if (!m) {
        Log::Warning("No method '" + name + "' on " + component.TypeName() + " of '" +
                     component.Object().Name() + "'");
        return false;
    }
    auto call = m->call;  // the table may grow while the method runs
    GuardHook(&component, name.c_str(), [&] { call(component, arg); });
    // True means the method was found and called, not that it succeeded: what happens inside
    // GuardHook is not reported to the caller.
    return true;
}

}  // namespace engine
