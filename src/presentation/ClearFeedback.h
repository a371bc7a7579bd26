#pragma once
// ClearFeedback: a level's feedback on clears: a score pop-up rising from each group of cleared
// pieces with the points it made, a callout ("x2", "x3", ...) while a cascade multiplies the
// score, and a short shake of the camera (so of the board) when a bomb goes off. The stored
// "ReduceMotion" setting keeps the camera and the pop-ups still (they only fade).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

class ClearFeedback : public engine::Component {
  public:
    /// The stored setting (an integer, 1 for on) that turns the shake and the pop-ups' movement off.
    static constexpr const char* kReduceMotionKey = "ReduceMotion";

    /// One cleared piece: its cell and the points it made.
    struct ClearedPiece {
        int x = 0;
        int y = 0;
        int points = 0;
    };

    /// The canvas rectangle the pop-ups and callouts are made under (nothing is shown without it).
    engine::Ref<engine::RectTransform> layer;
    /// The camera that shakes; the main camera when not set.
    engine::Ref<engine::Camera> shakeCamera;
    float popupTime = 0.9f;
    /// Canvas units a pop-up rises over its time.
    float popupRise = 110;
    int popupFontSize = 54;
    engine::Color popupColor{1, 1, 1, 1};
    engine::Color popupOutline{0.23f, 0.12f, 0.43f, 1};
    float calloutTime = 1.0f;
    int calloutFontSize = 110;
    engine::Color calloutColor{1, 0.85f, 0.26f, 1};
    engine::Color calloutOutline{0.42f, 0.18f, 0, 1};
    /// Where the callout shows, in the layer's anchored units.
    engine::Vec2 calloutPosition{0, 380};
    float shakeTime = 0.3f;
    /// The largest offset of the camera in a shake, in world units (cells).
    float shakeStrength = 0.08f;

    void Reflect(engine::Reflector& r) override;

    /// Whether the stored "ReduceMotion" setting is on.
    static bool ReduceMotion();
    /// A clearing pass of the board at its score multiplier: one pop-up per group of touching
    /// cleared cells (placed over the group's middle, showing its points), the callout when the
    /// multiplier is 2 or more, and a shake when `bombWentOff`. `boardOrigin` is the world
    /// position of cell (0, 0).
    void PiecesCleared(const std::vector<ClearedPiece>& pieces, int multiplier, bool bombWentOff,
                       engine::Vec3 boardOrigin);

    /// The groups of touching cells (four-neighbours) of a pass, in the order of their first piece.
    static std::vector<std::vector<ClearedPiece>> Groups(const std::vector<ClearedPiece>& pieces);

    /// Pop-ups and callouts showing now.
    int Showing() const { return m_showing; }
    /// Whether the camera is shaking.
    bool Shaking() const { return m_shaking; }

  private:
    engine::Text* MakeLabel(const std::string& name, const std::string& text, int fontSize,
                            engine::Color color, engine::Color outline);
    engine::Routine PopupRoutine(engine::Ref<engine::RectTransform> rect, engine::Ref<engine::Text> text,
                                 float time, float rise, float grow);
    engine::Routine ShakeRoutine();

    int m_showing = 0;
    bool m_shaking = false;
    float m_shakeLeft = 0;
    engine::Vec3 m_cameraBase;
    engine::Ref<engine::RectTransform> m_callout;
};
