/*
 * Turns a clearing pass into labels and routines. PiecesCleared splits the pieces into groups,
 * makes a label for each under `layer` and starts a PopupRoutine that moves, fades and finally
 * destroys it. The shake runs apart from the labels: PiecesCleared refills m_shakeLeft,
 * ShakeRoutine uses it up, and m_shaking tells whether one is already running. Both routines hold
 * Refs and test them again after each frame, since the objects can go away while they wait.
 */
#include "presentation/ClearFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

using namespace engine;

void ClearFeedback::Reflect(Reflector& r) {
    r.Field("layer", layer);
    r.Field("shakeCamera", shakeCamera);
    r.Field("popupTime", popupTime);
    r.Field("popupRise", popupRise);
    r.Field("popupFontSize", popupFontSize);
    r.Field("popupColor", popupColor);
    r.Field("popupOutline", popupOutline);
    r.Field("calloutTime", calloutTime);
    r.Field("calloutFontSize", calloutFontSize);
    r.Field("calloutColor", calloutColor);
    r.Field("calloutOutline", calloutOutline);
    r.Field("calloutPosition", calloutPosition);
    r.Field("shakeTime", shakeTime);
    r.Field("shakeStrength", shakeStrength);
}

bool ClearFeedback::ReduceMotion() {
    return Prefs::GetInt(kReduceMotionKey, 0) != 0;
}

std::vector<std::vector<ClearFeedback::ClearedPiece>> ClearFeedback::Groups(
    const std::vector<ClearedPiece>& pieces) {
    // Touching cells (four-neighbours) join one group; a flood from each piece not yet taken.
    std::vector<int> group(pieces.size(), -1);
    std::vector<std::vector<ClearedPiece>> out;
    for (size_t start = 0; start < pieces.size(); ++start) {
        if (group[start] >= 0) continue;
        const int id = static_cast<int>(out.size());
        out.emplace_back();
        std::vector<size_t> open{start};
        group[start] = id;
        while (!open.empty()) {
            const size_t i = open.back();
            open.pop_back();
            out.back().push_back(pieces[i]);
            for (size_t j = 0; j < pieces.size(); ++j) {
                if (group[j] >= 0) continue;
                // The distance must be exactly 1: (2,3) and (3,3) touch, while (2,3) and (3,4) are
                // 2 apart and do not join directly.
                if (std::abs(pieces[i].x - pieces[j].x) + std::abs(pieces[i].y - pieces[j].y) != 1) continue;
                // Marked when queued, not when taken out, so a piece reached from two neighbours
                // enters the group once and its points count once.
                group[j] = id;
                open.push_back(j);
            }
        }
    }
    return out;
}

Text* ClearFeedback::MakeLabel(const std::string& name, const std::string& text, int fontSize, Color color,
                               Color outline) {
    SceneObject* o = World::Current().CreateObject(name, &layer->Object());
    auto* rect = o->AddComponent<RectTransform>();
    rect->sizeDelta = Vec2(360, static_cast<float>(fontSize) * 1.5f);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    // Without wrapping, a long number stays on one line even when wider than the rectangle.
    label->wrap = false;
    label->color = color;
    label->outlineColor = outline;
    label->raycastTarget = false;
    return label;
}

void ClearFeedback::PiecesCleared(const std::vector<ClearedPiece>& pieces, int multiplier, bool bombWentOff,
                                  Vec3 boardOrigin) {
    if (pieces.empty()) return;
    const bool still = ReduceMotion();
    if (bombWentOff && !still && shakeTime > 0) {
        // A shake under way goes on for the new blast's full time from where it stands.
        m_shakeLeft = shakeTime;
        // A second routine would take the displaced camera position as its base and leave the
        // camera off its place at the end.
        if (!m_shaking) StartRoutine(ShakeRoutine());
    }
    // Only the labels need the layer; the shake above works without one.
    if (!layer) return;
    for (const auto& group : Groups(pieces)) {
        int points = 0;
        float sx = 0, sy = 0;
        for (const ClearedPiece& p : group) {
            points += p.points;
            sx += static_cast<float>(p.x);
            sy += static_cast<float>(p.y);
        }
        const float n = static_cast<float>(group.size());
        Text* label =
            MakeLabel("ScorePopup", std::to_string(points), popupFontSize, popupColor, popupOutline);
        auto* rect = label->Object().Rect();
        // Uses the mean cell of the group, one world unit per cell: cells (2,1), (3,1) and (4,1)
        // give an offset of (3,1). It is set before the routine starts because PopupRoutine takes
        // the label's position as the start of its rise.
        rect->SetWorldPosition(boardOrigin + Vec3(sx / n, sy / n, 0));
        StartRoutine(
            PopupRoutine(Ref<RectTransform>(rect), Ref<Text>(label), popupTime, still ? 0 : popupRise, 0));
    }
    if (multiplier >= 2) {
        // One callout at a time: the next cascade step replaces the one showing.
        if (RectTransform* old = m_callout.Get()) Destroy(&old->Object());
        Text* label = MakeLabel("CascadeCallout", "x" + std::to_string(multiplier), calloutFontSize,
                                calloutColor, calloutOutline);
        auto* rect = label->Object().Rect();
        rect->anchoredPosition = calloutPosition;
        m_callout = Ref<RectTransform>(rect);
        StartRoutine(
            PopupRoutine(Ref<RectTransform>(rect), Ref<Text>(label), calloutTime, 0, still ? 0 : 0.35f));
    }
}

Routine ClearFeedback::PopupRoutine(Ref<RectTransform> rect, Ref<Text> text, float time, float rise,
                                    float grow) {
    ++m_showing;
    // The destructor lowers the count however the routine ends, also when its frame is destroyed
    // while waiting. It refers to the member, so the component must outlive that frame.
    struct Counted {
        int& showing;
        ~Counted() { --showing; }
    } counted{m_showing};
    const Vec2 start = rect->anchoredPosition;
    const Vec2 size = rect->sizeDelta;
    const int fontSize = text->fontSize;
    float elapsed = 0;
    // With a time of 0 the loop never runs and the label is destroyed at once.
    while (rect && text && elapsed < time) {
        const float t = time > 0 ? elapsed / time : 1;
        // Eases up and out; fades over its last half.
        const float eased = 1 - (1 - t) * (1 - t);
        // Computed from the start position, so frames add no error: at t = 0.5 eased is 0.75, and
        // a rise of 110 has covered 82.5.
        rect->anchoredPosition = Vec2(start.x, start.y + rise * eased);
        if (grow > 0) {
            // One swell in the first half: the scale peaks at 1 + grow at t = 0.25 and is back to
            // 1 at t = 0.5, as the fade begins.
            const float scale = 1 + grow * std::sin(std::numbers::pi_v<float> * std::min(t * 2, 1.0f));
            text->fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
            rect->sizeDelta = Vec2(size.x, size.y * scale);
        }
        text->SetRenderOpacity(t < 0.5f ? 1 : std::max(0.0f, 2 - 2 * t));
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
    // A callout replaced by a newer one is already destroyed, hence the test.
    if (rect) Destroy(&rect->Object());
}

Routine ClearFeedback::ShakeRoutine() {
    Camera* camera = shakeCamera ? shakeCamera.Get() : Camera::Main();
    if (!camera) co_return;
    const Ref<Camera> held(camera);
    m_shaking = true;
    // Taken once, before the first offset. Each frame sets base plus offset, so offsets do not add
    // up, and any other movement of this camera during the shake is overwritten.
    m_cameraBase = camera->Object().Position();
    float phase = 0;
    while (held && m_shakeLeft > 0) {
        // A fixed wobble that dies away (no random numbers: the game's own stay untouched).
        const float fade = shakeTime > 0 ? m_shakeLeft / shakeTime : 0;
        // With shakeTime 0.3 and 0.15 left, fade is 0.5, so a strength of 0.08 gives an offset of
        // 0.04.
        const float a = shakeStrength * fade;
        const float w = 2 * std::numbers::pi_v<float> * 18 * phase;
        held->Object().SetPosition(m_cameraBase + Vec3(a * std::sin(w), a * 0.6f * std::cos(w * 1.3f), 0));
        co_await NextFrame{};
        phase += Time::DeltaTime();
        m_shakeLeft -= Time::DeltaTime();
    }
    if (held) held->Object().SetPosition(m_cameraBase);
    // Cleared even when the camera has gone, so that a later blast can start a new shake.
    m_shaking = false;
}
