/*
 * Turns JSON files into scenes, template objects and data assets, and keeps the results by name
 * for later requests. A request runs inside Transact; when a field names another template or data
 * file, that file is read within the same transaction, so one refusal undoes the whole read.
 * FileReader first gathers and checks the hierarchy, then makes objects and components, and sets
 * fields last, because a field may refer to an object anywhere in the file. Refusals travel up as
 * FileRefused; the caller gets null and lastError_ holds the message.
 */
#include "engine/scene/SceneLoader.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/reflect/TypeRegistry.h"

#ifndef M3_SOURCE_DIR
// Without a directory from the build, assets are looked for in ./assets, relative to the working
// directory.
#define M3_SOURCE_DIR "."
#endif

namespace engine {

namespace {

// Top-level objects have depth 0, so depths 0 to 99 pass. Collect tests this while it recurses
// into inline children, and CheckHierarchy tests it again once children listed by id are linked,
// since that can join several shallow trees into a deep one.
constexpr int kMaxNesting = 100;   // levels of objects inside objects
// Counts the template and data files being read around the new one; the scene file that started
// the read does not count.
constexpr int kMaxReadDepth = 32;  // files that need files that need files...
// Objects of one scene or template file, children included (the shipped scenes hold under 250);
// 10 000 objects take a few MB.
constexpr size_t kMaxObjects = 10000;
// Scenes of the build list (the game ships about 20).
constexpr size_t kMaxBuildScenes = 1000;

/// A file refused as a whole; what() is the complete message.
class FileRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class FileKind { Scene, Template, Data };

std::string Title(FileKind kind, const std::string& file) {
    const char* what = kind == FileKind::Scene      ? "Scene file"
                       : kind == FileKind::Template ? "Template file"
                                                    : "Data file";
    return std::string(what) + " '" + file + "' refused: ";
}

/// Joins a place and a field error: "field 'x': msg" reads "place, field 'x': msg".
std::string Join(const std::string& where, const std::string& error) {
    if (where.empty()) return error;
    // A message that already starts with a field or key name continues the place after a comma;
    // other messages follow a colon.
    const bool named = error.rfind("field '", 0) == 0 || error.rfind("key '", 0) == 0;
    return where + (named ? ", " : ": ") + error;
}

std::string ReadAsset(FileKind kind, const std::string& file, const std::string& path) {
    try {
        return Files::ReadText(path);
    } catch (const FileError& e) {
        throw FileRefused(Title(kind, file) + e.what());
    }
}

/// A template or data file that may be missing, read in one step (nothing when absent). Past the
/// nesting limit a file that is there is refused for its depth, as before it is read.
std::optional<std::string> ReadNestedAsset(FileKind kind, const std::string& file, const std::string& path,
                                           bool tooDeep, const std::string& tooDeepWhy) {
    std::optional<std::string> text;
    try {
        text = Files::ReadTextIfPresent(path);
    } catch (const FileError& e) {
        if (tooDeep) throw FileRefused(Title(kind, file) + tooDeepWhy);
        throw FileRefused(Title(kind, file) + e.what());
    }
    // A missing file returns nothing even past the limit, so the caller can report an unknown name
    // instead of a depth problem.
    if (text && tooDeep) throw FileRefused(Title(kind, file) + tooDeepWhy);
    return text;
}

/// Parsed scene, template and data files shared by the worlds of a process that makes more
/// than one (tests, bot games, tools): a later world reading exactly the same text takes the
/// parse instead of parsing again. The first world of a process (the game has only one) keeps
/// nothing, so a game holds no parse after reading a file.
class SharedParses {
  public:
    /// Documents kept at most, and their texts' bytes at most (the least recently used go first).
    static constexpr size_t kMaxDocuments = 32;
    static constexpr size_t kMaxTextBytes = size_t{2} << 20;

    // The returned pointer shares ownership of the document, so a reader can go on using it after
    // its entry has been dropped from the list.
    static std::shared_ptr<const Json> Parse(const std::string& text) {
        World* world = World::CurrentOrNull();
        const bool share = world && world->Serial() > 1;
        if (share) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Texts of another length differ at once; only one of the same length is compared.
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->text.size() == text.size() && it->text == text) {
                    // The entry is moved out before the erase, which would destroy it, and goes
                    // back in at the end, the place of the most recently used.
                    Entry entry = std::move(*it);
                    entries_.erase(it);
                    entries_.push_back(std::move(entry));
                    return entries_.back().doc;
                }
        }
        // Parsing runs without the lock, so a long parse does not hold up other threads. Two
        // threads that parse the same text at once each add an entry, and later lookups take the
        // first match.
        auto doc = std::make_shared<const Json>(ParseJson(text));
        // A quarter of the limit is 524,288 bytes. A longer text is parsed but not kept, so one
        // large file cannot push out most of the other entries.
        if (!share || text.size() > kMaxTextBytes / 4) return doc;
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({text, doc});
        bytes_ += text.size();
        // Drops entries from the front, the least recently used, until both limits hold. The
        // newest entry takes at most a quarter of the byte limit, so the loop ends before reaching
        // it. The size is subtracted before the erase, while the text still exists.
        while (entries_.size() > kMaxDocuments || bytes_ > kMaxTextBytes) {
            bytes_ -= entries_.front().text.size();
            entries_.erase(entries_.begin());
        }
        return doc;
    }

  private:
    struct Entry {
        std::string text;
        std::shared_ptr<const Json> doc;
    };
    // Process-wide on purpose: immutable parses of whole texts, so sharing them changes nothing a
    // world sees but its load time.
    static inline std::mutex mutex_;
    static inline std::vector<Entry> entries_;  // the most recently used last
    static inline size_t bytes_ = 0;
};

std::shared_ptr<const Json> ParseAsset(FileKind kind, const std::string& file, const std::string& text) {
    try {
        return SharedParses::Parse(text);
    } catch (const JsonError& e) {
        throw FileRefused(Title(kind, file) + e.what());
    }
}

// Counts one file level for as long as it lives. The destructor also runs when a refusal is
// thrown, so depth_ returns to its former value on that path too.
struct DepthScope {
    explicit DepthScope(int& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
    int& depth;
};

// Its address, not its value, identifies the loader's slot in a world.
const char kLoaderKey = 0;

}  // namespace

/// What one top-level read has made, to be undone when any file it needs is refused.
struct SceneLoader::Transaction {
    // Names and keys this read has put into templates_ and data_, so that Transact can take them
    // out again. Scenes need no such list, because Scene stores one only after its read has
    // succeeded.
    std::vector<std::string> templates;
    std::vector<std::pair<std::type_index, std::string>> data;
    std::vector<Ref<SceneObject>> made;
};

// One file being read. ----------------------------------------------------------------------

class SceneLoader::FileReader : public LoadContext {
  public:
    using CreatedFn = std::function<void(const std::vector<SceneObject*>& roots)>;

    // Use a reader only inside Transact: Create records roots through loader_.tx_, which is null
    // outside it. A reader serves one file, since its nodes, ids and order are not cleared between
    // reads.
    FileReader(SceneLoader& loader, FileKind kind, std::string file)
        : loader_(loader), world_(loader.GetWorld()), kind_(kind), file_(std::move(file)) {}

    /// Reads a scene or template file: returns its roots in file order. `created` runs once
    /// every object exists, before any field is set.
    std::vector<SceneObject*> ReadObjects(const Json& doc, const CreatedFn& created) {
        if (!doc.is_object())
            Refuse("expected an object {\"objects\": [...]}, found " + std::string(doc.type_name()));
        const Json* objects = nullptr;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") Refuse("unknown key '" + it.key() + "' (a file holds \"objects\")");
            objects = &it.value();
        }
        if (!objects) Refuse("no \"objects\" list");
        if (!objects->is_array()) Refuse("\"objects\" is a list, found " + std::string(objects->type_name()));
        // These steps depend on their order: Collect must have seen all ids before ResolveChildren
        // can link them, and CheckHierarchy needs the final parents. Only then are world objects
        // made, so a broken hierarchy is refused before anything has to be undone.
        for (size_t i = 0; i < objects->size(); ++i) Collect((*objects)[i], -1, 0, i);
        ResolveChildren();
        CheckHierarchy();
        // Roots are the nodes still without a parent, not simply the entries of "objects". If
        // entry A has children [7] and the next entry B has id 7, only A is a root.
        std::vector<int> roots;
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].parent < 0) roots.push_back(static_cast<int>(i));
        if (kind_ == FileKind::Template && roots.size() != 1)
            Refuse("a template file holds exactly one root object (found " + std::to_string(roots.size()) +
                   ")");
        std::vector<SceneObject*> made;
        for (int r : roots) made.push_back(Create(r));
        if (created) created(made);
        SetFields();
        return made;
    }

    /// Reads a data asset file of the given type.
    std::shared_ptr<Asset> ReadData(const Json& doc, const DataTypeInfo& info) {
        if (!doc.is_object())
            Refuse("expected an object {\"type\": \"" + info.name + "\", \"fields\": {...}}, found " +
                   std::string(doc.type_name()));
        const Json* fields = nullptr;
        std::string type;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "type") {
                if (!it->is_string()) Refuse("key 'type': expected a type name");
                type = it->get<std::string>();
            } else if (it.key() == "fields") {
                fields = &it.value();
            } else {
                Refuse("unknown key '" + it.key() + "' (a data file holds \"type\" and \"fields\")");
            }
        }
        if (type.empty()) Refuse("no \"type\" (expected \"" + info.name + "\")");
        if (type != info.name) Refuse("holds a '" + type + "', where a '" + info.name + "' is needed");
        // A data file without "fields" is loaded from an empty object, so info.load runs all the
        // same. It is static, so it outlives the call.
        static const Json kEmpty = Json::object();
        try {
            return info.load(fields ? *fields : kEmpty, *this);
        } catch (const LoadError& e) {
            Refuse(e.what());
        }
    }

    // LoadContext ------------------------------------------------------------------------------
    SceneObject* ObjectById(int64_t id) override {
        // By the time fields are set, every object of the file exists, so an id may point forward
        // as well as back. An unknown id gives null. A data file has no objects, so there the
        // answer is null for every id.
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : nodes_[it->second].object;
    }

    SceneObject* Template(const std::string& name) override {
        if (!IsSafeName(name))
            Fail("template name '" + name + "' is not allowed: names stay inside assets/templates");
        SceneObject* t = nullptr;
        try {
            t = loader_.ReadTemplate(name);
        } catch (const FileRefused& inner) {
            // FileRefused is not a LoadError, so it passes the handlers that turn field errors
            // into refusals. Each file on the way out adds its own "needed by" part, and the final
            // message lists the chain from the broken file to the one first asked for.
            throw FileRefused(std::string(inner.what()) + "; needed by '" + file_ + "', " + Here());
        }
        if (!t) Fail("unknown template '" + name + "' (no file templates/" + name + ".json)");
        return t;
    }

    std::shared_ptr<Asset> FindAsset(std::type_index kind, const std::string& name) override {
        if (!IsSafeName(name)) Fail("asset name '" + name + "' is not allowed: names stay inside assets/");
        // Types registered as data are read from files under data/; other kinds of asset come from
        // the world's asset store.
        const DataTypeInfo* data = world_.Types().FindData(kind);
        if (!data) return world_.GetAssets().Get(kind, name);
        std::shared_ptr<Asset> asset;
        try {
            asset = loader_.ReadData(kind, name);
        } catch (const FileRefused& inner) {
            throw FileRefused(std::string(inner.what()) + "; needed by '" + file_ + "', " + Here());
        }
        if (!asset) Fail("unknown " + data->name + " asset '" + name + "' (no file data/" + name + ".json)");
        return asset;
    }

  private:
    // An inline child has its node index at once. A child given by id keeps node -1 until
    // ResolveChildren finds the object, and must not reach Create before that.
    struct Child {
        int node = -1;
        int64_t id = 0;
        bool byId = false;
    };
    // The json pointer, like the field pointers in components, points into the parsed document, so
    // that document must outlive the reader.
    struct Node {
        const Json* json = nullptr;
        int parent = -1;
        std::vector<Child> children;
        bool hasId = false;
        int64_t id = 0;
        std::string name = "Object";
        SceneObject* object = nullptr;
        std::vector<std::pair<const Json*, Component*>> components;  // (fields or null, component)
    };

    [[noreturn]] void Refuse(const std::string& detail) const {
        throw FileRefused(Title(kind_, file_) + detail);
    }

    /// "object 'Canvas/Panel/Label' (id 4)".
    std::string Where(int node) const {
        if (node < 0) return "";
        std::string names;
        int n = node;
        // Climbs at most 16 levels, putting each parent's name in front; if ancestors remain, the
        // path starts with ".../". The limit also ends the climb when parents form a cycle, which
        // can happen because ResolveChildren calls this before cycles have been checked.
        for (int steps = 0; n >= 0 && steps < 16; ++steps, n = nodes_[n].parent)
            names = nodes_[n].name + (names.empty() ? "" : "/" + names);
        if (n >= 0) names = ".../" + names;
        return "object '" + names + "'" +
               (nodes_[node].hasId ? " (id " + std::to_string(nodes_[node].id) + ")" : "");
    }
    std::string Short(int node) const {
        return "'" + nodes_[node].name + "'" +
               (nodes_[node].hasId ? " (id " + std::to_string(nodes_[node].id) + ")" : "");
    }
    /// Where the field being read is: object, component and field.
    std::string Here() const {
        // In a data file current_ stays -1 and component_ empty, so only the field path is given.
        std::string where = Where(current_);
        if (!component_.empty()) where += ", component " + component_;
        const std::string field = FieldPath();
        if (!field.empty()) where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
        return where;
    }

    /// Gathers the object `j` (entry `slot` of its parent's children, or of "objects").
    void Collect(const Json& j, int parent, int depth, size_t slot) {
        if (!j.is_object()) {
            const std::string place = parent < 0 ? "objects[" + std::to_string(slot) + "]"
                                                 : Where(parent) + ", children[" + std::to_string(slot) + "]";
            Refuse(place + ": expected an object, found " + std::string(j.type_name()));
        }
        // Tested before the node is added, which bounds this function's recursion as well as the
        // tree.
        if (depth >= kMaxNesting)
            Refuse(Where(parent) + ": objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
        if (nodes_.size() >= kMaxObjects)
            Refuse("more than " + std::to_string(kMaxObjects) +
                   " objects (key 'objects' and the children in it)");
        // The node is reached by index throughout, not by a kept reference, because collecting a
        // child can grow nodes_ and move its elements.
        const int index = static_cast<int>(nodes_.size());
        nodes_.push_back({});
        nodes_[index].json = &j;
        nodes_[index].parent = parent;
        // The name is read before the other keys are checked, so the messages below can already
        // show it.
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) Refuse(Where(index) + ", key 'name': expected a string");
            nodes_[index].name = it->get<std::string>();
        }
        static const std::unordered_set<std::string> kKeys{"id",       "name",  "tag",        "active",
                                                           "position", "scale", "components", "children"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kKeys.count(it.key())) Refuse(Where(index) + ": unknown key '" + it.key() + "'");
        if (auto it = j.find("id"); it != j.end()) {
            if (!it->is_number_integer()) Refuse(Where(index) + ", key 'id': expected an integer");
            const int64_t id = it->get<int64_t>();
            nodes_[index].hasId = true;
            nodes_[index].id = id;
            // emplace leaves the first holder of an id in place, so on a duplicate the message can
            // name both objects.
            auto [known, added] = ids_.emplace(id, index);
            if (!added)
                Refuse(Where(index) + ": id " + std::to_string(id) + " is already used by " +
                       Where(known->second));
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Refuse(Where(index) + ", key 'children': expected a list");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                if (c.is_number_integer()) {
                    nodes_[index].children.push_back({-1, c.get<int64_t>(), true});
                } else {
                    // The child's index is taken before the recursion, which adds the child first
                    // and its descendants after it. With 3 nodes so far, the child becomes node 3
                    // and its own first inline child node 4; reading the size afterwards would
                    // give a wrong index.
                    const int child = static_cast<int>(nodes_.size());
                    Collect(c, index, depth + 1, i);
                    nodes_[index].children.push_back({child, 0, false});
                }
            }
        }
    }

    // Links children given by id, once all objects are known, so that a list may name an object
    // that stands later in the file. Setting the parent here also takes a top-level object out of
    // the roots.
    void ResolveChildren() {
        for (size_t i = 0; i < nodes_.size(); ++i) {
            for (Child& c : nodes_[i].children) {
                if (!c.byId) continue;
                auto it = ids_.find(c.id);
                if (it == ids_.end())
                    Refuse(Where(static_cast<int>(i)) + ", key 'children': no object with id " +
                           std::to_string(c.id));
                const int target = it->second;
                if (target == static_cast<int>(i))
                    Refuse(Where(target) + ": a cycle in children (the object lists itself as a child)");
                Node& t = nodes_[target];
                // A parent may come from inline nesting or from an id handled earlier. An id
                // listed twice by the same object is refused here too, with that object named as
                // both parents.
                if (t.parent >= 0)
                    Refuse(Where(target) + " is a child of both " + Short(t.parent) + " and " +
                           Short(static_cast<int>(i)));
                t.parent = static_cast<int>(i);
                c.node = target;
            }
        }
    }

    /// Refuses cycles in children and hierarchies too deep to walk.
    void CheckHierarchy() {
        // Climbs from each node to a root or to a node of known depth, then assigns depths on the
        // way back, so each node is put on a walk once. If C is met first, with parent B under
        // root A, the walk is C, B, A; d starts at -1, and A gets 0, B 1 and C 2. Cycles must be
        // refused here: their objects all have parents, so none would be a root and Create would
        // never reach them.
        const int n = static_cast<int>(nodes_.size());
        std::vector<int> depth(n, -1);  // -2: on the walk being made
        std::vector<int> walk;
        for (int i = 0; i < n; ++i) {
            walk.clear();
            int j = i;
            while (j >= 0 && depth[j] == -1) {
                depth[j] = -2;
                walk.push_back(j);
                j = nodes_[j].parent;
            }
            // Finished walks have replaced their -2 marks with depths, so a -2 can only belong to
            // the present walk, which has come back to itself.
            if (j >= 0 && depth[j] == -2) {
                std::string cycle = Short(j);
                // Climbs from parent to parent but adds each name in front, so the text reads from
                // parent to child. If X and Y list each other and the walk starts at X, the
                // message says "X > Y > X".
                for (int k = nodes_[j].parent; k != j; k = nodes_[k].parent) cycle = Short(k) + " > " + cycle;
                Refuse("a cycle in children: " + Short(j) + " > " + cycle +
                       " (each lists the next as a child)");
            }
            int d = j >= 0 ? depth[j] : -1;
            for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
                depth[*it] = ++d;
                if (d >= kMaxNesting)
                    Refuse(Where(*it) + ": objects nested deeper than " + std::to_string(kMaxNesting) +
                           " levels");
            }
        }
    }

    /// Pass one: makes the tree of `root` depth-first with its components; no field is set yet.
    SceneObject* Create(int root) {
        // An explicit stack of nodes still to be made, each with its parent object; only the root
        // has a null parent, which is how it is recognised below.
        std::vector<std::pair<int, SceneObject*>> stack{{root, nullptr}};
        SceneObject* made = nullptr;
        while (!stack.empty()) {
            auto [index, parent] = stack.back();
            stack.pop_back();
            SceneObject* o = world_.CreateTemplateObject(nodes_[index].name, parent);
            if (!parent) {
                made = o;
                // Recorded before Setup runs, since Setup may refuse the file and the root must
                // then already be on the list of what to undo.
                loader_.tx_->made.emplace_back(o);
            }
            nodes_[index].object = o;
            // SetFields follows this order later: roots in file order, each tree depth-first.
            order_.push_back(index);
            Setup(index, *o);
            const auto& children = nodes_[index].children;
            // Pushed in reverse because the stack hands out the last entry first. For children A
            // and B, B is pushed before A, so A and its whole subtree are made before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({it->node, o});
        }
        return made;
    }

    // Applies the object's own keys and adds its components, but only stores a pointer to each
    // component's fields. Those may refer to objects that Create has not made yet, so SetFields
    // reads them afterwards.
    void Setup(int index, SceneObject& o) {
        const Json& j = *nodes_[index].json;
        current_ = index;
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Refuse(Where(index) + ", key 'tag': expected a string");
            o.SetTag(it->get<std::string>());
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Refuse(Where(index) + ", key 'active': expected true or false");
            o.SetActive(it->get<bool>());
        }
        try {
            if (auto it = j.find("position"); it != j.end()) {
                Vec3 p;
                detail::PathScope scope(*this, "position");
                detail::LoadVec3(p, *it, *this);
                o.SetLocalPosition(p);
            }
            if (auto it = j.find("scale"); it != j.end()) {
                Vec3 s{1, 1, 1};
                detail::PathScope scope(*this, "scale");
                detail::LoadVec3(s, *it, *this);
                o.SetLocalScale(s);
            }
        } catch (const LoadError& e) {
            // The path scope makes the error start with "field", and these five letters become
            // "key", because position and scale are keys of the object and not component fields.
            // "field 'scale': msg" on object A thus reads "object 'A', key 'scale': msg".
            Refuse(Join(Where(index), std::string(e.what()).replace(0, 5, "key")));
        }
        auto it = j.find("components");
        if (it == j.end()) return;
        if (!it->is_array()) Refuse(Where(index) + ", key 'components': expected a list");
        // Components already taken by an entry of this list. Without it, a second entry of the
        // same type would be given the first entry's component instead of one of its own.
        std::vector<Component*> claimed;
        for (size_t k = 0; k < it->size(); ++k) {
            const Json& entry = (*it)[k];
            auto place = [&] { return Where(index) + ", components[" + std::to_string(k) + "]"; };
            if (!entry.is_object()) Refuse(place() + ": expected an object {\"type\": ...}");
            auto type = entry.find("type");
            if (type == entry.end() || !type->is_string()) Refuse(place() + ": no \"type\" name");
            const std::string typeName = type->get<std::string>();
            const TypeInfo* info = world_.Types().Find(typeName);
            if (!info) Refuse(place() + ": unknown type '" + typeName + "'");
            if (!info->create)
                Refuse(place() + ": type '" + typeName + "' cannot be placed (it is abstract)");
            const Json* fields = nullptr;
            bool enabled = true;
            for (auto e = entry.begin(); e != entry.end(); ++e) {
                if (e.key() == "fields") {
                    fields = &e.value();
                } else if (e.key() == "enabled") {
                    if (!e->is_boolean())
                        Refuse(Where(index) + ", component " + typeName +
                               ", key 'enabled': expected true or false");
                    enabled = e->get<bool>();
                } else if (e.key() != "type") {
                    Refuse(Where(index) + ", component " + typeName + ": unknown key '" + e.key() +
                           "' (fields go inside \"fields\")");
                }
            }
            // Companions a type requires are added first; a later entry of that type sets
            // the companion's fields instead of adding a second one.
            info->addRequired(o);
            Component* c = nullptr;
            // Looks for a component of exactly this type that no entry has taken yet, such as a
            // companion added for an earlier entry. If there are several, the last one is used.
            for (auto& existing : o.Components())
                if (existing->Type() == info &&
                    std::find(claimed.begin(), claimed.end(), existing.get()) == claimed.end())
                    c = existing.get();
            if (!c) c = o.AddComponentInstance(info->create(), info);
            claimed.push_back(c);
            if (!enabled) c->SetEnabled(false);
            nodes_[index].components.push_back({fields, c});
        }
    }

    /// Pass two: every field of every component, in file order.
    void SetFields() {
        for (int index : order_) {
            current_ = index;
            for (auto [fields, c] : nodes_[index].components) {
                // A component without "fields" keeps the values it was constructed with.
                if (!fields) continue;
                component_ = c->TypeName();
                try {
                    // Loading a field may call Template or FindAsset on this reader, which can
                    // read further files with readers of their own. current_ and component_ stay
                    // on this component meanwhile, so Here can say where the other file was
                    // needed.
                    LoadFields(*c, *fields, *this);
                } catch (const LoadError& e) {
                    Refuse(Join(Where(index) + ", component " + component_, e.what()));
                }
            }
            component_.clear();
        }
        current_ = -1;
    }

    SceneLoader& loader_;
    World& world_;
    FileKind kind_;
    std::string file_;
    std::vector<Node> nodes_;
    std::unordered_map<int64_t, int> ids_;
    std::vector<int> order_;
    int current_ = -1;
    std::string component_;
};

// The loader. -------------------------------------------------------------------------------

SceneLoader::SceneLoader(World& world) : world_(world), root_(DefaultAssetsRoot()) {}

// Each world has one loader, made on first use and kept in the world's own slot, so cached scenes
// and templates are not shared between worlds.
SceneLoader& SceneLoader::Of(World& world) {
    auto& slot = world.ClassFieldSlot<std::shared_ptr<SceneLoader>>(&kLoaderKey, nullptr);
    if (!slot) slot = std::make_shared<SceneLoader>(world);
    return *slot;
}

SceneLoader& SceneLoader::Current() {
    return Of(World::Current());
}

std::string SceneLoader::DefaultAssetsRoot() {
    return std::string(M3_SOURCE_DIR) + "/assets";
}

// Splits the name at slashes and refuses empty, "." and ".." parts: "ui/Panel" passes, while
// "../x", "/x", "x/" and "a//b" do not. The limit of 200 counts bytes, not characters. Callers put
// the name into a path, so the check has to come before the path is built.
bool SceneLoader::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Read as unsigned char, because the bytes of non-ASCII UTF-8 characters would be negative
    // where char is signed, and so fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return Files::IsValidUtf8(name);
}

// Everything cached came from the old root, so it is forgotten along with it. A root of just "/"
// keeps its slash.
void SceneLoader::SetAssetsRoot(const std::string& root) {
    root_ = root;
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    ForgetFiles();
}

// Destroys the cached scene roots and templates before the maps that refer to them are cleared.
// SceneData still held by a caller stays allocated, but its objects are destroyed. Scenes read by
// SceneFromFile or SceneFromText are not in scenes_ and are left alone. The build list will be
// read again on its next use.
void SceneLoader::ForgetFiles() {
    for (auto& [name, scene] : scenes_)
        for (auto& r : scene->roots)
            if (r) world_.Destroy(r.Get());
    for (auto& [name, t] : templates_)
        if (t) world_.Destroy(t.Get());
    scenes_.clear();
    templates_.clear();
    data_.clear();
    buildList_.clear();
    buildListRead_ = false;
}

// Runs body as one all-or-nothing read. An inner call joins the transaction already open and lets
// exceptions through, so only the outermost call undoes, logs and returns an empty result. Undoing
// at an inner level would leave the outer file holding references to things already destroyed.
template <typename F>
auto SceneLoader::Transact(F&& body) -> decltype(body()) {
    if (tx_) return body();  // part of a read already under way
    Transaction tx;
    tx_ = &tx;
    std::string error;
    try {
        auto result = body();
        tx_ = nullptr;
        // Cleared on success so that callers can tell two null results apart: with an empty
        // lastError_ the file was missing, otherwise it was refused.
        lastError_.clear();
        return result;
    } catch (const FileRefused& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("a file could not be read: ") + e.what();
    }
    tx_ = nullptr;
    // Undo everything this read made, so no refused file leaves a trace.
    for (const auto& name : tx.templates) templates_.erase(name);
    for (const auto& key : tx.data) data_.erase(key);
    for (auto& r : tx.made)
        if (r) world_.Destroy(r.Get());
    lastError_ = error;
    Log::Error(error);
    return {};
}

// Reads build.json once. The flag is set before reading, so a refused list stays empty and is
// neither read nor logged again until ForgetFiles resets it.
const std::vector<std::string>& SceneLoader::BuildList() {
    if (buildListRead_) return buildList_;
    buildListRead_ = true;
    try {
        const Json doc = ParseJson(Files::ReadText(Path("build.json")));
        if (!doc.is_object() || !doc.contains("scenes") || doc.size() != 1)
            throw JsonError("expected {\"scenes\": [\"First\", \"Second\", ...]}");
        const Json& scenes = doc["scenes"];
        if (!scenes.is_array()) throw JsonError("\"scenes\" is a list of scene names");
        if (scenes.size() > kMaxBuildScenes)
            throw JsonError("\"scenes\" lists " + std::to_string(scenes.size()) + " scenes; at most " +
                            std::to_string(kMaxBuildScenes));
        // Filled separately and moved into buildList_ only when every name has passed, so a bad
        // entry never leaves half a list.
        std::vector<std::string> list;
        std::unordered_set<std::string> seen;
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::string at = "scenes[" + std::to_string(i) + "]: ";
            if (!scenes[i].is_string()) throw JsonError(at + "expected a scene name");
            const std::string name = scenes[i].get<std::string>();
            if (!IsSafeName(name)) throw JsonError(at + "the name '" + name + "' is not allowed");
            if (!seen.insert(name).second) throw JsonError(at + "'" + name + "' is listed twice");
            list.push_back(name);
        }
        buildList_ = std::move(list);
    } catch (const std::exception& e) {
        buildList_.clear();
        lastError_ = std::string("Build list 'build.json' refused: ") + e.what();
        Log::Error(lastError_);
    }
    return buildList_;
}

// Gives the position in the build list, or -1 for a scene not listed, which includes every scene
// when the list was refused.
int SceneLoader::BuildIndex(const std::string& sceneName) {
    const auto& list = BuildList();
    auto it = std::find(list.begin(), list.end(), sceneName);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Call only inside Transact, as FileReader needs an open transaction. The label stands for the
// file in messages, while name is what the scene is called.
std::shared_ptr<SceneData> SceneLoader::ReadScene(const std::string& name, const std::string& label,
                                                  const std::string& text) {
    const std::shared_ptr<const Json> doc = ParseAsset(FileKind::Scene, label, text);
    FileReader reader(*this, FileKind::Scene, label);
    auto roots = reader.ReadObjects(*doc, nullptr);
    auto scene = std::make_shared<SceneData>();
    scene->name = name;
    scene->file = label;
    scene->roots.assign(roots.begin(), roots.end());
    return scene;
}

std::shared_ptr<const SceneData> SceneLoader::Scene(const std::string& name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    if (!IsSafeName(name)) {
        lastError_ =
            "Scene '" + name + "' refused: the name is not allowed (scenes stay inside assets/scenes)";
        Log::Error(lastError_);
        return nullptr;
    }
    return Transact([&]() -> std::shared_ptr<const SceneData> {
        const std::string file = "scenes/" + name + ".json";
        auto scene = ReadScene(name, file, ReadAsset(FileKind::Scene, file, Path(file)));
        // Reached only when the whole scene has been read, so a refused scene is not cached and
        // the next request tries the file again.
        scenes_[name] = scene;
        return scene;
    });
}

// Takes the path as given, not below the assets root, and caches nothing, so each call makes new
// objects.
std::shared_ptr<const SceneData> SceneLoader::SceneFromFile(const std::string& path) {
    return Transact([&]() -> std::shared_ptr<const SceneData> {
        std::string stem = path.substr(path.find_last_of('/') + 1);
        // Removes only the last extension, so "maps/Level.v2.json" gives "Level.v2". A dot in
        // first place is kept, since cutting there would leave no name.
        if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
        return ReadScene(stem, path, ReadAsset(FileKind::Scene, path, path));
    });
}

std::shared_ptr<const SceneData> SceneLoader::SceneFromText(const std::string& label,
                                                            const std::string& text) {
    return Transact([&]() -> std::shared_ptr<const SceneData> { return ReadScene(label, label, text); });
}

SceneObject* SceneLoader::Template(const std::string& name) {
    if (!IsSafeName(name)) {
        lastError_ = "Template '" + name +
                     "' refused: the name is not allowed (templates stay inside assets/templates)";
        Log::Error(lastError_);
        return nullptr;
    }
    SceneObject* t = Transact([&] { return ReadTemplate(name); });
    // No template and no error means that the file does not exist; ReadTemplate returns null for
    // that without a message, so it is written here.
    if (!t && lastError_.empty()) {
        lastError_ = "Template '" + name + "' not found: no file templates/" + name + ".json";
        Log::Error(lastError_);
    }
    return t;
}

SceneObject* SceneLoader::TemplateFromText(const std::string& name, const std::string& text) {
    return Transact([&]() -> SceneObject* {
        const std::string label = "templates/" + name + ".json";
        // Parsed before the old template is destroyed, so a text that is not valid JSON leaves the
        // template held under this name in place.
        const std::shared_ptr<const Json> doc = ParseAsset(FileKind::Template, label, text);
        if (auto it = templates_.find(name); it != templates_.end() && it->second)
            world_.Destroy(it->second.Get());
        FileReader reader(*this, FileKind::Template, label);
        auto roots = reader.ReadObjects(*doc, [&](const std::vector<SceneObject*>& made) {
            templates_[name] = Ref<SceneObject>(made[0]);
            tx_->templates.push_back(name);
        });
        return roots[0];
    });
}

SceneObject* SceneLoader::ReadTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        // The entry may outlive its object, because something else can destroy the template. The
        // empty reference is then dropped and the file read again.
        if (it->second) return it->second.Get();
        templates_.erase(it);
    }
    const std::string file = "templates/" + name + ".json";
    const std::optional<std::string> text =
        ReadNestedAsset(FileKind::Template, file, Path(file), depth_ >= kMaxReadDepth,
                        "templates need each other more than " + std::to_string(kMaxReadDepth) + " deep");
    if (!text) return nullptr;
    DepthScope depth(depth_);
    const std::shared_ptr<const Json> doc = ParseAsset(FileKind::Template, file, *text);
    FileReader reader(*this, FileKind::Template, file);
    // The root is known before its fields are read, so a template may refer to itself.
    auto roots = reader.ReadObjects(*doc, [&](const std::vector<SceneObject*>& made) {
        // Also ends loops between files: if A needs B and B needs A, the inner request finds A
        // here and gets its root, whose fields are still being set.
        templates_[name] = Ref<SceneObject>(made[0]);
        tx_->templates.push_back(name);
    });
    return roots[0];
}

std::shared_ptr<Asset> SceneLoader::Data(std::type_index type, const std::string& name) {
    const DataTypeInfo* info = world_.Types().FindData(type);
    // Both conditions are tested before Transact, because ReadData returns null for an
    // unregistered type and that would be reported as a missing file.
    if (!info || !IsSafeName(name)) {
        lastError_ =
            "Data asset '" + name + "' refused: " +
            (info ? "the name is not allowed (data stays inside assets/data)" : "its type is not registered");
        Log::Error(lastError_);
        return nullptr;
    }
    auto asset = Transact([&] { return ReadData(type, name); });
    if (!asset && lastError_.empty()) {
        lastError_ = "Data asset '" + name + "' not found: no file data/" + name + ".json";
        Log::Error(lastError_);
    }
    return asset;
}

std::shared_ptr<Asset> SceneLoader::ReadData(std::type_index type, const std::string& name) {
    // The type is part of the key, so a request for the same name as another type does not get the
    // cached asset. It reads the file again and is refused there, because the file's "type" names
    // only one.
    const auto key = std::make_pair(type, name);
    if (auto it = data_.find(key); it != data_.end()) return it->second;
    const DataTypeInfo* info = world_.Types().FindData(type);
    const std::string file = "data/" + name + ".json";
    if (!info) return nullptr;
    const std::optional<std::string> text =
        ReadNestedAsset(FileKind::Data, file, Path(file), depth_ >= kMaxReadDepth,
                        "files need each other more than " + std::to_string(kMaxReadDepth) + " deep");
    if (!text) return nullptr;
    DepthScope depth(depth_);
    const std::shared_ptr<const Json> doc = ParseAsset(FileKind::Data, file, *text);
    FileReader reader(*this, FileKind::Data, file);
    auto asset = reader.ReadData(*doc, *info);
    asset->name = name;
    // Stored only after its fields are read, unlike a template. Data files that need each other in
    // a loop therefore find nothing here, read on until the depth limit, and are refused.
    data_[key] = asset;
    tx_->data.push_back(key);
    return asset;
}

}  // namespace engine
