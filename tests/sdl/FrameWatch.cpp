/*
 * Steps a test world and notes pictures that last a single frame. After a step it lists the active
 * components that have yet to start; during the next step a system records what the root objects
 * draw, the first activations run, and a probe component looks at the same objects again. The
 * finished frame is then drawn offscreen, if pictures are on, and judged with the two pictures
 * before it. Both checks add to one list of findings, and taps and drags step their frames along
 * the same path.
 */
#include "sdl/FrameWatch.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace frame_watch {

using namespace engine;

namespace {

// The game screen and the offscreen target share this size; the row copy and the PNG pitch are
// computed from it.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// A pixel counts as changed when a channel moves by more than this.
constexpr int kChannelStep = 48;
// A flash changes at least this many pixels against both neighbours.
constexpr int kFlashPixels = 600;

// Rounding to thousandths keeps tiny float drift from counting as a changed look: 0.12345 becomes
// 123.45, then 123, then "0.123".
std::string Num(float v) {
    std::ostringstream s;
    s << std::round(v * 1000.0f) / 1000.0f;
    return s.str();
}
std::string Of(Vec2 v) {
    return Num(v.x) + "," + Num(v.y);
}
std::string Of(Vec3 v) {
    return Num(v.x) + "," + Num(v.y) + "," + Num(v.z);
}
std::string Of(Color c) {
    return Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
}

std::string SpriteName(const AssetRef<Sprite>& sprite) {
    return sprite ? sprite->name : "none";
}

// A clipped sprite wholly outside its clip area draws nothing (a piece dropping in from above).
bool ClippedAway(const SpriteRenderer& sprite) {
    if (!sprite.Clipped()) return false;
    const Vec3 p = sprite.Object().Position();
    const Vec3 scale = sprite.Object().WorldScale();
    // A mirrored object has a negative scale, hence the absolute values.
    const Vec2 half{std::abs(sprite.DrawSize().x * scale.x) * 0.5f,
                    std::abs(sprite.DrawSize().y * scale.y) * 0.5f};
    // Touching the edge counts as outside: a piece of height 1 at y 4.5 has its lower edge at 4,
    // so a clip area ending at y 4 hides it.
    return p.x + half.x <= sprite.clipMin.x || p.x - half.x >= sprite.clipMax.x ||
           p.y + half.y <= sprite.clipMin.y || p.y - half.y >= sprite.clipMax.y;
}

// One line per component that draws something (graphics, sprites, particles), with what decides
// its picture; objects that draw nothing add no line of their own.
void AddLook(const SceneObject& o, const std::string& path, std::vector<std::string>& out) {
    // The caller checks that the object itself is active; an inactive child is left out with its
    // whole subtree.
    for (const auto& owned : o.Components()) {
        const Component* c = owned.get();
        if (!c->Enabled()) continue;
        if (auto* graphic = dynamic_cast<const Graphic*>(c)) {
            const RectTransform* rect = o.Rect();
            Color colour = graphic->DrawColor();
            // Group opacity goes into the colour, so a group's fade counts as a change too: a
            // colour alpha of 0.5 in a group at 0.5 is written as 0.25.
            colour.a *= CanvasGroup::AlphaOf(o);
            std::string line =
                path + " " + c->TypeName() + " colour=" + Of(colour) + " scale=" + Of(o.WorldScale());
            if (rect) {
                const RectF r = rect->CanvasRect();
                line += " rect=" + Of(Vec2{r.x, r.y}) + " size=" + Of(Vec2{r.width, r.height});
            }
            if (auto* text = dynamic_cast<const Text*>(c))
                line += " text=\"" + text->text + "\" size=" + std::to_string(text->fontSize);
            if (auto* image = dynamic_cast<const Image*>(c))
                line += " sprite=" + SpriteName(image->sprite) + " fill=" + Num(image->fillAmount);
            out.push_back(line);
        } else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
            if (ClippedAway(*sprite)) continue;
            out.push_back(path + " sprite=" + SpriteName(sprite->sprite) + " colour=" + Of(sprite->color) +
                          " position=" + Of(o.Position()) + " scale=" + Of(o.WorldScale()));
        } else if (auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
            // Particles are compared by their number and the object's position, not one by one.
            if (particles->ParticleCount() > 0)
                out.push_back(path + " particles=" + std::to_string(particles->ParticleCount()) +
                              " position=" + Of(o.Position()));
        }
    }
    for (const SceneObject* child : o.Children())
        if (child->ActiveInHierarchy()) AddLook(*child, path + "/" + child->Name(), out);
}

// Pixel count of a picture whose channels differ from another's by more than kChannelStep.
int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Both pictures must have the same size, as the loop runs over the length of the first.
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        // Shifts 0, 8 and 16 cover blue, green and red; the alpha byte is left out. A channel
        // going from 100 to 148 does not count, one going to 149 does.
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
            if (d > kChannelStep || d < -kChannelStep) {
                ++n;
                // One channel is enough; going on could count the same pixel three times.
                break;
            }
        }
    }
    return n;
}

}  // namespace

std::vector<std::string> LookOf(const SceneObject& root) {
    std::vector<std::string> out;
    AddLook(root, root.Name(), out);
    return out;
}

// First in the frame's update order, so it sees the world right after the frame's first
// activations and before anything else moves on.
class FirstLookProbe : public Component {
  public:
    FrameWatch* watch = nullptr;
    void OnUpdate() override {
        if (watch) watch->CompareFirstLooks();
    }
};

// After the frame's input is delivered and before its first activations: takes the looks they
// are compared with, so what the input changed is not put down to them.
class LooksBeforeStarts : public System {
  public:
    FrameWatch* watch = nullptr;
    void OnInput(World&) override {
        if (watch) watch->RecordLooks();
    }
};

FrameWatch::FrameWatch(test::TestWorld& test, bool pictures)
    : test_(test), world_(test.GetWorld()), pictures_(pictures) {
    system_ = world_.AddSystem(std::make_unique<LooksBeforeStarts>());
    system_->watch = this;
    SceneObject* probe = world_.CreateObject("FrameWatchProbe");
    probe->MarkSurviveLoads();
    probe->AddComponent<FirstLookProbe>()->watch = this;
    if (pictures_) {
        Screen::SetSize(kWidth, kHeight);
        // The renderer draws through the target, so the target is made first. It is also declared
        // first in the class and so is destroyed last.
        target_ = std::make_unique<Offscreen>(kWidth, kHeight);
        renderer_ = std::make_unique<SdlRenderer>(target_->Renderer());
    }
}

FrameWatch::~FrameWatch() {
    // The system and the probe belong to the world and can outlive this object, so their pointers
    // back are cut. The world must still exist here.
    system_->watch = nullptr;
    for (auto* probe : world_.FindObjectsOfType<FirstLookProbe>(true)) probe->watch = nullptr;
}

void FrameWatch::Step() {
    world_.Step(test_.FrameTime());
    // Counted after the world's step, so a first-look finding made during that step carries the
    // number of the frame drawn before it, the one that showed the early picture.
    ++frame_;
    // Looks the probe did not get to compare must not reach a later frame.
    pending_.clear();
    starting_.clear();
    if (world_.SceneChangedLastStep()) return;  // the window does not show this frame
    NoteStarting();
    if (pictures_) DrawAndCompare();
}

void FrameWatch::StepSeconds(float seconds) {
    // Rounded up, so a part of a frame costs a whole one.
    const int frames = int(std::ceil(seconds / test_.FrameTime()));
    for (int i = 0; i < frames; ++i) Step();
}

bool FrameWatch::StepUntil(const std::function<bool()>& done, float seconds) {
    // The extra frame makes even a very short limit step once.
    const int frames = int(seconds / test_.FrameTime()) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    // The last step may have met the condition, so it is asked once more; a condition with side
    // effects runs then too.
    return done();
}

void FrameWatch::TapAt(Vec2 p) {
    // Held for 0.1 s, as a finger taps: a held button's pressed look is no flash.
    EventSystem::Of(world_).PointerDown(p);
    for (int i = 0; i < 6; ++i) Step();
    EventSystem::Of(world_).PointerUp(p);
    // One more frame lets the world act on the release before the caller goes on.
    Step();
}

void FrameWatch::Drag(Vec2 from, Vec2 to, int steps) {
    EventSystem::Of(world_).PointerDown(from);
    Step();
    // The fraction ends at exactly 1, so the last move lands on the target: from x 0 to 60 in 6
    // steps the pointer goes 10, 20, up to 60. With no steps it is just a press and a release.
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        EventSystem::Of(world_).PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Step();
    }
    EventSystem::Of(world_).PointerUp(to);
    Step();
}

bool FrameWatch::Tap(const std::string& name) {
    SceneObject* o = world_.FindObject(name);
    if (!o) return false;
    // Canvas elements are tapped at the centre of their rectangle, converted to screen pixels;
    // other objects take the path below. True means that a tap was sent, not that something
    // reacted.
    if (RectTransform* rect = o->Rect(); rect && rect->GetCanvas()) {
        RectF r = rect->CanvasRect();
        TapAt(rect->GetCanvas()->CanvasToScreenPoint(r.Center()));
        return true;
    }
    auto p = EventSystem::ScreenCenterOf(*o);
    if (!p) return false;
    TapAt(*p);
    return true;
}

void FrameWatch::NoteStarting() {
    // Components drawn now whose first activation runs next frame.
    SceneObject* last = nullptr;
    for (Component* c : world_.AllComponents()) {
        if (!c || c->Started() || c->DestroyRequested() || !c->IsActiveAndEnabled()) continue;
        if (c->Object().IsTemplate()) continue;
        // Neighbouring components of one object share its name, giving text such as "Panel: Image
        // FadeIn, Spawner: Spawner".
        if (&c->Object() != last)
            starting_ += std::string(starting_.empty() ? "" : ", ") + c->Object().Name() + ":";
        starting_ += " " + c->TypeName();
        last = &c->Object();
    }
}

void FrameWatch::RecordLooks() {
    // With nothing about to start there is nothing to blame, and the cost of collecting looks is
    // saved.
    if (starting_.empty()) return;
    // A first activation may change any object's look, not only its own: every drawn tree.
    for (SceneObject* o : world_.Objects())
        if (o && !o->Parent() && o->ActiveInHierarchy() && !o->GetComponent<FirstLookProbe>())
            pending_.push_back({Ref<SceneObject>(o), starting_, LookOf(*o)});
    starting_.clear();
}

void FrameWatch::CompareFirstLooks() {
    for (const Pending& p : pending_) {
        // An object destroyed or switched off since then has no second look to compare.
        if (!p.object || !p.object->ActiveInHierarchy()) continue;
        const std::vector<std::string> now = LookOf(*p.object);
        // The order of lines counts here, while the details below list lines found on one side
        // only.
        if (now == p.look) continue;
        std::string what;
        for (const std::string& line : p.look)
            if (std::find(now.begin(), now.end(), line) == now.end()) what += "\n    drawn: " + line;
        for (const std::string& line : now)
            if (std::find(p.look.begin(), p.look.end(), line) == p.look.end()) what += "\n    then:  " + line;
        findings_.push_back("frame " + std::to_string(frame_) + ": " + p.object->Name() +
                            " was drawn, then changed as these started (" + p.starting + ")" + what);
        // This runs before the current frame is drawn, so the newest stored picture is the early
        // one. Without pictures the list is empty.
        if (!shots_.empty()) SavePicture(shots_.back(), "first-look-" + std::to_string(shotFrames_.back()));
    }
    pending_.clear();
}

void FrameWatch::DrawAndCompare() {
    renderer_->Draw(world_);
    SDL_Surface* s = target_->Surface();
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    // Copied row by row, because a surface row may be padded beyond its visible pixels.
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&pixels[size_t(y) * kWidth],
                    static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch, kWidth * sizeof(uint32_t));
    shots_.push_back(std::move(pixels));
    shotFrames_.push_back(frame_);
    if (shots_.size() > 3) {
        shots_.erase(shots_.begin());
        shotFrames_.erase(shotFrames_.begin());
    }
    if (shots_.size() < 3) return;
    // The middle picture is the suspect, so a flash is reported one drawn frame late. A panel that
    // appears and stays changes much before but little after, and drops out at the second test.
    const int before = Changed(shots_[0], shots_[1]);
    if (before < kFlashPixels) return;
    const int after = Changed(shots_[1], shots_[2]);
    if (after < kFlashPixels) return;
    const int across = Changed(shots_[0], shots_[2]);
    // The outer pictures may differ by at most a quarter of the smaller change: with 8000 changed
    // and 8200 changed back, 2000 across is still a flash, 2001 is not. This leaves out steady
    // motion and changes that do not revert.
    if (across * 4 > std::min(before, after)) return;
    const int flashed = shotFrames_[1];
    findings_.push_back("frame " + std::to_string(flashed) + ": a flash (" + std::to_string(before) +
                        " pixels changed, " + std::to_string(after) + " changed back, " +
                        std::to_string(across) + " across)");
    for (size_t i = 0; i < 3; ++i)
        SavePicture(shots_[i], "flash-" + std::to_string(flashed) + "-" + std::to_string(i));
}

void FrameWatch::SavePicture(const std::vector<uint32_t>& pixels, const std::string& name) const {
    const char* dir = std::getenv("M3_FLASH_DIR");
    if (!dir) return;
    // The surface borrows the pixels without copying them, so they must stay alive until it is
    // freed; the cast is there because the call takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), kWidth, kHeight,
                                                        32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    IMG_SavePNG(s, (std::string(dir) + "/" + name + ".png").c_str());
    SDL_FreeSurface(s);
}

}  // namespace frame_watch
