/*
 * Guards and converts JSON for the templates in the header. Text is scanned for nesting depth
 * before it is parsed, and a failed scan or parse ends in the same error form. Reflected fields
 * are written by dumping each into a Json and copying that to OrderedJson; they are read by
 * handing each matching key to the field's own loader, with references, templates and assets
 * refused.
 */
#include "engine/platform/Json.h"

namespace engine {

namespace {

/// Plain records read from JSON hold values only: references are refused.
struct ValuesOnly : LoadContext {
    SceneObject* ObjectById(int64_t) override { Fail("a reference cannot be read here"); }
    SceneObject* Template(const std::string&) override { Fail("a template cannot be read here"); }
    std::shared_ptr<Asset> FindAsset(std::type_index, const std::string&) override {
        Fail("an asset cannot be read here");
    }
};

// With file "a.json" the message starts "a.json is not valid JSON: "; with an empty name it starts
// at "not valid JSON: ".
[[noreturn]] void Throw(const std::string& file, const std::string& detail) {
    throw JsonError((file.empty() ? "" : file + " is ") + "not valid JSON: " + detail, detail);
}

}  // namespace

namespace detail {

void CheckJsonDepth(std::string_view text, const std::string& file) {
    // One pass over the text, skipping strings; brackets outside strings open and close levels.
    // Malformed text is left to the parser, which names its own error.
    int depth = 0;
    bool inString = false;
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '\n') {
            ++line;
            // Columns count bytes from 1: a bracket at offset 12 on a line starting at offset 10
            // is column 3.
            lineStart = i + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                Throw(file, "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) +
                                " levels at line " + std::to_string(line) + ", column " +
                                std::to_string(i - lineStart + 1));
            }
        } else if (c == ']' || c == '}') {
            // A stray closer can take depth below zero, but the parser stops at that closer, so
            // the extra allowance admits nothing.
            --depth;
        }
    }
}

void ThrowParseError(const std::exception& e, const std::string& file) {
    // Syntax errors and numbers too large for a double ("1e400") alike. nlohmann's text reads
    // "[json.exception.parse_error.101] parse error at line 1, ...".
    std::string what = e.what();
    if (const size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    Throw(file, what);
}

}  // namespace detail

OrderedJson ToOrderedJson(const Json& value) {
    if (value.is_object()) {
        OrderedJson out = OrderedJson::object();
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = ToOrderedJson(it.value());
        return out;
    }
    if (value.is_array()) {
        OrderedJson out = OrderedJson::array();
        for (const auto& e : value) out.push_back(ToOrderedJson(e));
        return out;
    }
    if (value.is_boolean()) return value.get<bool>();
    // Must come before the signed test, which also accepts unsigned numbers: 18446744073709551615
    // would turn into -1 there.
    if (value.is_number_unsigned()) return value.get<uint64_t>();
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    return nullptr;
}

namespace detail {

OrderedJson RecordFieldsToJson(const std::vector<FieldInfo>& fields) {
    OrderedJson out = OrderedJson::object();
    for (const auto& f : fields) {
        Json value;
        f.ops->dump(f.ptr, value);
        // Insertion order is the order of `fields`, so the output follows the declared order.
        out[f.name] = ToOrderedJson(value);
    }
    return out;
}

// Fields loaded before a failing one stay changed, so the caller passes fields of a copy and
// assigns it back only on success.
void FillRecordFields(std::vector<FieldInfo>& fields, const Json& json) {
    if (!json.is_object()) throw JsonError("expected a JSON object, found " + std::string(json.type_name()));
    ValuesOnly ctx;
    for (auto& f : fields) {
        auto it = json.find(f.name);
        if (it == json.end()) continue;
        try {
            PathScope scope(ctx, f.name);
            f.ops->load(f.ptr, *it, ctx);
        } catch (const LoadError& e) {
            throw JsonError(e.what());
        }
    }
}

}  // namespace detail

}  // namespace engine
