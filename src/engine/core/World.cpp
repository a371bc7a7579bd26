/*
 * Runs the life of a world: it registers objects and components, calls their hooks, and frees
 * them. Step() fixes the order of a frame: input, starts, updates, routines, delayed calls,
 * physics, destructions, then a pending scene change. Destroy() only queues a target, and freeing
 * it leaves a null gap in the lists, which Compact() closes at the end of the frame; until then
 * indices stay valid and loops must skip nulls. Static helpers reach the world through g_current,
 * so it is set before hooks can run.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <type_traits>

#include "engine/core/Assets.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry);
void InstallEngineSystems(World& world);

namespace {
World* g_current = nullptr;
std::atomic<uint64_t> g_nextSerial{1};
// Slack for delayed calls: a total summed from many float frame times can land just short of the
// exact due time.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void LogHookFailure(const Component& c, const char* hook, const char* what) {
    std::string line = c.TypeName() + " on '" + c.Object().Name() + "' failed in " + hook;
    if (what) line += std::string(": ") + what;
    Log::Error(line);
}

namespace detail {
// LookupSlot<T> calls this once per type and keeps the number in a static, so the same slot
// indexes the tables of each world.
size_t NewLookupSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

int8_t KindAnswers::Learn(size_t slot, uint32_t kind, bool isA) {
    // Tables grow on demand, and new cells hold 0, not asked yet. On empty tables, slot 3 with
    // kind 5 makes four rows and gives the last one six cells.
    if (slot >= bySlot.size()) bySlot.resize(slot + 1);
    std::vector<int8_t>& answers = bySlot[slot];
    if (kind >= answers.size()) answers.resize(kind + 1, 0);
    answers[kind] = isA ? 1 : -1;
    return answers[kind];
}
}  // namespace detail

void World::ForgetInLookups(Component* c) {
    for (size_t slot = 0; slot < typeCaches_.size(); ++slot) {
        TypeCache* cache = typeCaches_[slot].get();
        if (!cache || !cache->made) continue;
        if (tearingDown_) {  // the whole world goes: the lists are made again if asked for
            cache->made = false;
            cache->items.clear();
            continue;
        }
        // Skips the search when the component is too young for this list to have taken it in, or
        // is not known to be of the list's type.
        if (c->order_ >= cache->seenUpTo || kindAnswers_.Known(slot, c->kind_) != 1) continue;
        auto& items = cache->items;
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->first == c) {
                items.erase(it);
                break;
            }
    }
}

uint32_t World::KindOf(const std::type_info& type) {
    // The map's size before insertion is the new number, so kinds run 0, 1, 2 without holes; a
    // type seen before keeps its number.
    return kinds_.try_emplace(std::type_index(type), static_cast<uint32_t>(kinds_.size())).first->second;
}

World::World()
    : serial_(g_nextSerial++), types_(std::make_unique<TypeRegistry>()), assets_(std::make_unique<Assets>()) {
    // Remembered so that the destructor can make the earlier world current again. This world takes
    // over before types and systems are installed, so their code can already reach it.
    previous_ = g_current;
    g_current = this;
    scheduler_.SetClock(&clock_);
    RegisterEngineTypes(*types_);
    InstallEngineSystems(*this);
}

World::~World() {
    World* saved = g_current;
    g_current = this;
    tearingDown_ = true;
    pendingSceneChange_ = nullptr;
    // OnDisable and OnDestroy may create new objects, so the roots are gathered again until none
    // is left. The limit keeps a hook that creates one each time from holding the destructor
    // forever.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Ref<SceneObject>> roots;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i] && !objects_[i]->parent_) roots.emplace_back(objects_[i]);
        if (roots.empty()) break;
        for (auto& r : roots)
            if (r) DestroyNow(r.Get());
    }
    // These calls never run, but each holds a count on its owner's life token that must be given
    // back.
    for (auto& call : delayed_)
        if (call.ownerLife) call.ownerLife->Release();
    delayed_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    for (SceneObject* t : templates_) {
        if (!t) continue;
        // Templates are freed without OnDisable or OnDestroy. Their components go first, while the
        // object they point to still exists.
        t->components_.clear();
        delete t;
    }
    templates_.clear();
    classFields_.clear();
    systems_.clear();
    // If another world was current when destruction began, it becomes current again; otherwise the
    // role returns to the world before this one.
    g_current = (saved == this) ? previous_ : saved;
}

World& World::Current() {
    // A reference cannot express absence, so a missing world ends the process. Code that may run
    // without one, such as logging, asks CurrentOrNull().
    if (!g_current) {
        std::fprintf(stderr, "engine: no current world\n");
        std::terminate();
    }
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

void World::MakeCurrent() {
    g_current = this;
}

// Objects ---------------------------------------------------------------------------------------

SceneObject* World::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
    auto* o = new SceneObject(this, std::move(name), isTemplate);
    o->id_ = nextObjectId_++;
    if (isTemplate) {
        o->index_ = templates_.size();
        templates_.push_back(o);
    } else {
        o->index_ = objects_.size();
        objects_.push_back(o);
        ++objectCount_;
    }
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    // Set directly instead of through Activate(), since a new object has no components whose hooks
    // would have to run.
    o->activeInHierarchy_ = !isTemplate && o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    return o;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject* World::CreateTemplateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, true);
}

void World::RegisterComponent(Component* c) {
    // The creation order decides the order of starts and updates. OnCreate runs now on an active
    // object, at EndBatch() within a batch, and otherwise when Activate() reaches the object.
    c->order_ = nextComponentOrder_++;
    c->indexAll_ = components_.size();
    components_.push_back(c);
    ++componentGeneration_;
    if (c->wantsUpdate_ && !c->updateIdle_) {
        c->indexUpdate_ = updaters_.size();
        updaters_.push_back(c);
    }
    if (batchDepth_ > 0) {
        c->inBatch_ = true;
        batchCreated_.push_back(c);
        return;
    }
    if (c->object_->activeInHierarchy_) RunCreate(c);
}

void World::RunCreate(Component* c) {
    if (c->created_) return;
    // Set before the hook runs, so a hook that switches its own object off and on cannot run
    // OnCreate twice.
    c->created_ = true;
    GuardHook(c, "OnCreate", [c] { c->OnCreate(); });
    // OnCreate may have disabled or destroyed the component or its object, so all is checked
    // afresh. enableCalled_ pairs the hooks: OnDisable runs only if it is set.
    if (c->enabled_ && !c->enableCalled_ && !c->destroyRequested_ && c->object_->activeInHierarchy_) {
        c->enableCalled_ = true;
        GuardHook(c, "OnEnable", [c] { c->OnEnable(); });
    }
    QueueStart(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->pendingStart_ || c->object_->isTemplate_) return;
    c->pendingStart_ = true;
    pendingStart_.push_back(c);
}

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    // Batches nest, and only the outermost end runs the hooks; an extra call at depth 0 does
    // nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    auto list = std::move(batchCreated_);
    batchCreated_.clear();
    // All flags are cleared before the first hook, so a hook that activates another member's
    // object can create that member through Activate(); the created_ test below then passes over
    // it.
    for (Component* c : list) c->inBatch_ = false;
    for (Component* c : list)
        if (!c->destroyRequested_ && !c->created_ && c->object_->activeInHierarchy_) RunCreate(c);
}

void World::Activate(SceneObject* o) {
    if (!o->activeSelf_ || o->isTemplate_) return;
    if (o->parent_ && !o->parent_->activeInHierarchy_) return;
    if (o->activeInHierarchy_) return;
    o->activeInHierarchy_ = true;
    // Indexed and tested each turn, because a hook may add components, which can move the vector's
    // storage, or deactivate the object, which ends the loop.
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyRequested_ || c->inBatch_) continue;
        if (!c->created_) {
            RunCreate(c);
        } else if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            GuardHook(c, "OnEnable", [c] { c->OnEnable(); });
            QueueStart(c);
        }
    }
    // Copied because hooks may add or move children during the walk; the parent test leaves out
    // those that have moved away.
    auto children = o->children_;
    for (SceneObject* child : children)
        if (o->activeInHierarchy_ && child->parent_ == o) Activate(child);
}

void World::Deactivate(SceneObject* o) {
    if (!o->activeInHierarchy_) return;
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            GuardHook(c, "OnDisable", [c] { c->OnDisable(); });
        }
        // Routines stop even on a component that was already disabled, and activating the object
        // again does not resume them here.
        c->StopAllRoutines();
    }
    auto children = o->children_;
    for (SceneObject* child : children)
        if (child->parent_ == o) Deactivate(child);
}

// Marks the target and queues it for RunDestructions(); a second request finds the mark and does
// nothing. A delayed request sets no mark until its time comes, and its Ref turns it into nothing
// if the target has gone by then. Teardown ignores requests, since the destructor frees everything
// itself.
template <Destroyable T>
void World::Destroy(T* target, float delay) {
    if (!target || tearingDown_) return;
    if (delay > 0) {
        Ref<T> ref(target);
        InvokeLater(
            nullptr,
            [this, ref] {
                if (ref) Destroy(ref.Get());
            },
            delay);
        return;
    }
    if (target->destroyRequested_) return;
    target->destroyRequested_ = true;
    if constexpr (std::is_same_v<T, SceneObject>)
        destroyObjects_.emplace_back(target);
    else
        destroyComponents_.emplace_back(target);
}
// The template's body is in this source file, so callers elsewhere link only against these two
// instances.
template void World::Destroy(SceneObject*, float);
template void World::Destroy(Component*, float);

void World::DestroySceneObjects() {
    std::vector<SceneObject*> roots;
    for (SceneObject* o : objects_)
        if (o && !o->parent_ && !o->surviveLoads_) roots.push_back(o);
    // Refs rather than raw pointers, because the hooks of one root may lead to the end of another
    // that is still waiting in this list.
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) DestroyNow(r.Get());
}

void World::DestroyNow(SceneObject* root) {
    // Hooks run parent first, over the whole subtree; then everything is freed.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        // Pushed in reverse so they pop in their own order: a root with children A and B gives
        // root, A, A's descendants, then B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    // The whole subtree is marked before any hook, so a hook that calls Destroy() on one of these
    // objects queues nothing.
    for (SceneObject* o : subtree) o->destroyRequested_ = true;
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyRequested_ = true;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                GuardHook(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
        o->activeInHierarchy_ = false;
    }
    // A separate pass, so each OnDisable of the subtree has run before the first OnDestroy, and
    // nothing is freed yet that a hook might reach.
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_) {
                c->created_ = false;
                GuardHook(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            c->StopAllRoutines();
        }
    }
    if (root->parent_) {
        auto& siblings = root->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
        root->parent_ = nullptr;
    }
    // Backwards through the parent-first list, so children are freed before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            for (auto& s : systems_) s->OnComponentDestroyed(*c);
            c->StopAllRoutines();
            // The slot must hold this very component: one on a template was never registered and
            // must not clear another's entry.
            if (c->indexAll_ < components_.size() && components_[c->indexAll_] == c.get()) {
                components_[c->indexAll_] = nullptr;
                ForgetInLookups(c.get());
            }
            ++componentGeneration_;
            if (c->indexUpdate_ < updaters_.size() && updaters_[c->indexUpdate_] == c.get())
                updaters_[c->indexUpdate_] = nullptr;
            if (c->pendingStart_) {
                auto p = std::find(pendingStart_.begin(), pendingStart_.end(), c.get());
                if (p != pendingStart_.end()) pendingStart_.erase(p);
            }
        }
        auto& list = o->isTemplate_ ? templates_ : objects_;
        // Nulled, not erased, so the other entries keep their indices until Compact().
        if (o->index_ < list.size() && list[o->index_] == o) list[o->index_] = nullptr;
        if (!o->isTemplate_) --objectCount_;
        o->children_.clear();
        o->components_.clear();
        delete o;
    }
    needsCompact_ = true;
}

void World::DestroyComponentNow(Component* c) {
    SceneObject* o = c->object_;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        GuardHook(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->created_) {
        c->created_ = false;
        GuardHook(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    c->StopAllRoutines();
    for (auto& s : systems_) s->OnComponentDestroyed(*c);
    if (c->indexAll_ < components_.size() && components_[c->indexAll_] == c) {
        components_[c->indexAll_] = nullptr;
        ForgetInLookups(c);
    }
    ++componentGeneration_;
    if (c->indexUpdate_ < updaters_.size() && updaters_[c->indexUpdate_] == c)
        updaters_[c->indexUpdate_] = nullptr;
    if (c->pendingStart_) {
        auto p = std::find(pendingStart_.begin(), pendingStart_.end(), c);
        if (p != pendingStart_.end()) pendingStart_.erase(p);
    }
    // Without this, Rect() would go on returning a freed component.
    if (reinterpret_cast<void*>(o->rect_) == reinterpret_cast<void*>(c)) o->rect_ = nullptr;
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            ++o->componentsVersion_;
            break;
        }
    }
    needsCompact_ = true;
}

// The frame -------------------------------------------------------------------------------------

void World::Step(float realFrameTime) {
    // Hooks use the static helpers, so the world being stepped must be the current one even when
    // several exist.
    g_current = this;
    clock_.Advance(realFrameTime);
    animating_ = false;
    sceneChangedLastStep_ = false;
    // Infinity means no wake-up was asked for. Requests last one frame: a component that still
    // needs one must ask again in each step.
    wakeUpAsked_ = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);
    RunStarts();
    RunUpdates();
    scheduler_.ResumeDue(clock_);
    RunDelayedCalls();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysics(*this);
    RunDestructions();
    if (pendingSceneChange_) {
        // Applied once no loop over objects is running. It is moved out first, so a change that
        // the new scene itself asks for is kept for the next step.
        auto apply = std::move(pendingSceneChange_);
        pendingSceneChange_ = nullptr;
        apply();
        // Loading may have asked for destructions of its own; they are done before the frame ends.
        RunDestructions();
        sceneChangedLastStep_ = true;
        WakeUpWithin(0);  // the new scene's first frame is due at once
    }
    Compact();
    animatedLastFrame_ = animating_;
    wakeUpAt_ = wakeUpAsked_;
}

void World::WakeUpWithin(double realSeconds) {
    // The earliest request wins: at unscaled time 10, requests for 2 s and 0.5 s leave 10.5. A
    // negative time counts as now.
    wakeUpAsked_ = std::min(wakeUpAsked_, clock_.unscaledTime + std::max(0.0, realSeconds));
}

double World::SecondsToNextWakeUp() const {
    double next = wakeUpAt_ - clock_.unscaledTime;
    next = std::min(next, scheduler_.SecondsToNextDue(clock_));
    for (const DelayedCall& call : delayed_) {
        if (call.ownerLife && !call.ownerLife->Alive()) continue;
        // Scaled calls are converted to real seconds: due at 6 with the clock at 5 and scale 0.5
        // is 2 s away. At scale 0 they set no wake-up, just as RunDelayedCalls() holds them back.
        if (call.realTime)
            next = std::min(next, call.due - clock_.unscaledTime);
        else if (clock_.timeScale > 0)
            next = std::min(next, (call.due - clock_.time) / clock_.timeScale);
    }
    return std::max(0.0, next);
}

void World::StepFrames(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) Step(frameTime);
}

void World::SetPendingSceneChange(std::function<void()> apply) {
    // One change is kept at a time: a later request in the same frame replaces the earlier one.
    pendingSceneChange_ = std::move(apply);
}

void World::RunStarts() {
    // Repeats until nothing is queued, so components that an OnStart creates are started in this
    // same frame, before the updates.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        std::sort(batch.begin(), batch.end(),
                  [](Component* a, Component* b) { return a->order_ < b->order_; });
        // Cleared before any hook, since QueueStart() ignores a component whose flag is set; one
        // passed over below as inactive can then be queued again later.
        for (Component* c : batch) c->pendingStart_ = false;
        // Keep entries reachable for removal if a hook destroys one mid-batch.
        std::vector<Ref<Component>> refs(batch.begin(), batch.end());
        for (auto& r : refs) {
            Component* c = r.Get();
            if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            GuardHook(c, "OnStart", [c] { c->OnStart(); });
        }
    }
}

void World::RunUpdates() {
    // Components made during the pass wait for the next one; an idle updater put back during the
    // pass moves the cursor and the end (UpdateIdleChanged), so the pass runs as if it had stayed.
    inUpdatePass_ = true;
    // Components made during the pass get this order or a higher one, which tells
    // UpdateIdleChanged() that they must wait for the next pass.
    updatePassOrder_ = nextComponentOrder_;
    updateRunning_ = 0;
    for (updateCursor_ = 0, updateEnd_ = updaters_.size(); updateCursor_ < updateEnd_; ++updateCursor_) {
        Component* c = updaters_[updateCursor_];
        if (!c || !c->started_ || !c->enabled_ || c->destroyRequested_ || !c->object_->activeInHierarchy_)
            continue;
        updateRunning_ = c->order_;
        GuardHook(c, "OnUpdate", [c] { c->OnUpdate(); });
    }
    inUpdatePass_ = false;
}

void World::UpdateIdleChanged(Component* c) {
    const bool listed = c->indexUpdate_ < updaters_.size() && updaters_[c->indexUpdate_] == c;
    if (c->updateIdle_) {
        if (!listed) return;
        // The gap closes at the end of the frame, as a destroyed updater's does.
        updaters_[c->indexUpdate_] = nullptr;
        c->indexUpdate_ = SIZE_MAX;
        needsCompact_ = true;
        return;
    }
    if (listed || !c->wantsUpdate_ || tearingDown_ || c->object_->isTemplate_) return;
    // Back before the first younger updater, where creation order put it; during the pass, one
    // whose turn is over (no younger than the updater running, which may have left its own place
    // empty by idling) goes no later than the running one's place.
    size_t at = 0;
    while (at < updaters_.size() && !(updaters_[at] && updaters_[at]->order_ > c->order_)) ++at;
    // Take orders 1, 3, 5 with 3 running at cursor 1 and end 3. Waking 4 inserts it at index 2 and
    // moves the end to 4, so it runs next. Waking 2 inserts it at index 1, and the cursor moves to
    // 2, where 3 now stands, with the end at 4: 2 waits for the next pass, and 3 does not run
    // twice.
    const bool turnOver = inUpdatePass_ && c->order_ <= updateRunning_;
    if (turnOver) at = std::min(at, updateCursor_);
    updaters_.insert(updaters_.begin() + static_cast<std::ptrdiff_t>(at), c);
    // The insertion shifted everything from here on, and a stale index would make later removals
    // miss their entry.
    for (size_t i = at; i < updaters_.size(); ++i)
        if (updaters_[i]) updaters_[i]->indexUpdate_ = i;
    if (!inUpdatePass_) return;
    if (turnOver) {
        // Before the updater now running: its turn in this pass is over, the rest moved along.
        ++updateCursor_;
        ++updateEnd_;
    } else if (c->order_ < updatePassOrder_) {
        // Still to come in this pass (older than the pass, so it would have been in it).
        ++updateEnd_;
    }
}

void World::InvokeLater(Component* owner, std::function<void()> fn, float delay, bool realTime) {
    LifeToken* life = owner ? owner->life_ : nullptr;
    // The queued call holds its own count on the token, so the owner's death can still be seen
    // when the call comes due.
    if (life) life->Retain();
    const double base = realTime ? clock_.unscaledTime : clock_.time;
    // The frame number is stored so that even a call with no delay waits for a later frame.
    delayed_.push_back({owner, life, std::move(fn), base + delay, clock_.frameCount, realTime});
}

void World::RunDelayedCalls() {
    if (delayed_.empty()) return;
    // The pass's list and the kept list are the world's own buffers, reused frame after frame (a
    // pass inside a pass, which nothing does today, gets lists of its own).
    std::vector<DelayedCall> nestedList, nestedKeep;
    const bool outer = !inDelayedPass_;
    std::vector<DelayedCall>& list = outer ? delayedPass_ : nestedList;
    std::vector<DelayedCall>& keep = outer ? delayedKeep_ : nestedKeep;
    inDelayedPass_ = true;
    list.clear();
    keep.clear();
    // Emptying delayed_ first lets the functions queue new calls without changing the list being
    // walked.
    list.swap(delayed_);
    for (auto& call : list) {
        const bool alive = !call.ownerLife || call.ownerLife->Alive();
        const double now = call.realTime ? clock_.unscaledTime : clock_.time;
        // With a due time of 0.5, a clock at 0.4999995 is accepted thanks to the slack. A scale of
        // 0 holds scaled calls even when their time has come.
        const bool due = call.frame < clock_.frameCount && now + kTimeEpsilon >= call.due &&
                         (call.realTime || clock_.timeScale != 0);
        if (alive && !due) {
            keep.push_back(std::move(call));
            continue;
        }
        // A call whose owner has died is dropped unrun; only its token is released below.
        if (alive) {
            if (call.owner) {
                GuardHook(call.owner, "a delayed call", call.fn);
            } else {
                try {
                    call.fn();
                } catch (const std::exception& e) {
                    Log::Error(std::string("A delayed call failed: ") + e.what());
                }
            }
        }
        if (call.ownerLife) call.ownerLife->Release();
    }
    // Calls queued during the pass go behind those kept, so the order of queuing holds from frame
    // to frame.
    for (auto& call : delayed_) keep.push_back(std::move(call));
    delayed_.swap(keep);
    keep.clear();
    list.clear();
    if (outer) inDelayedPass_ = false;
}

void World::RunDestructions() {
    // Hooks run here may ask for more destructions, so it repeats until both queues are empty.
    // Moving each queue out keeps those requests off the list being walked, and a Ref reads empty
    // if its target was already freed with its object.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (SceneObject* o = r.Get()) DestroyNow(o);
    }
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Closes gaps without changing the order, which the updaters rely on: A, null, B, null, C
    // becomes A, B, C, with B told index 1 and C index 2.
    auto compact = [](auto& vec, auto setIndex) {
        // Entries ahead of the first gap keep their places (and their indices): only those after
        // it are moved and told their new index.
        size_t w = 0;
        while (w < vec.size() && vec[w]) ++w;
        for (size_t r = w; r < vec.size(); ++r) {
            if (!vec[r]) continue;
            vec[w] = vec[r];
            setIndex(vec[w], w);
            ++w;
        }
        vec.resize(w);
    };
    compact(objects_, [](SceneObject* o, size_t i) { o->index_ = i; });
    compact(templates_, [](SceneObject* o, size_t i) { o->index_ = i; });
    compact(components_, [](Component* c, size_t i) { c->indexAll_ = i; });
    compact(updaters_, [](Component* c, size_t i) { c->indexUpdate_ = i; });
}

// Lookup ----------------------------------------------------------------------------------------

SceneObject* World::FindObject(const std::string& name) const {
    // The list keeps creation order, so the oldest active match wins. Inactive objects and
    // templates are not found.
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o;
    return nullptr;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(const std::string& tag) const {
    // The caller gets a list of its own, which objects created or moved later do not change.
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
    return out;
}

}  // namespace engine
