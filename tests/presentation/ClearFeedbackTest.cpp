// Feedback on clears, on text boards played by the pointer: a pop-up per group of cleared cells
// with its points, the cascade callout from the score multiplier, the camera's shake on a bomb's
// blast, and the stored "ReduceMotion" setting that keeps them still.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "presentation/ClearFeedback.h"

using namespace engine;

namespace {

using Cleared = ClearFeedback::ClearedPiece;
using Cell = std::pair<int, int>;

class ClearFeedbackTest : public BoardFixture {
  public:
    ClearFeedback* feedback = nullptr;
    SceneObject* camera = nullptr;
    const Vec3 cameraAt{1, 2, -10};

    ClearFeedbackTest() {
        for (SceneObject* t : {tileNormal, tileObstacle, tileBreakable}) t->AddComponent<BoxCollider2D>();
        board->gamePiecePrefabs = {Ref<SceneObject>(noneTemplate)};
        camera = world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->orthographicSize = 5;
        camera->SetPosition(cameraAt);
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* layer = world.CreateObject("Layer", canvas);
        layer->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
        feedback = world.CreateObject("ClearFeedback")->AddComponent<ClearFeedback>();
        feedback->layer = Ref<RectTransform>(layer->Rect());
    }

    void Swap(Cell from, Cell to) {
        EventSystem& events = EventSystem::Of(world);
        auto at = [](Cell c) { return Vec2(static_cast<float>(c.first), static_cast<float>(c.second)); };
        events.PointerDownAtWorld(at(from));
        world.Step(kFrame);
        events.PointerMoveAtWorld(at(to));
        world.Step(kFrame);
        events.PointerUpAtWorld(at(to));
        world.Step(kFrame);
    }

    std::vector<SceneObject*> Named(const std::string& name) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : world.Objects())
            if (o && !o->DestroyRequested() && o->Name() == name) out.push_back(o);
        return out;
    }

    /// Steps until the board settles, noting every pop-up and callout text that showed, each
    /// pop-up's lowest and highest place, and how far the camera strayed.
    struct Seen {
        std::vector<std::string> popups, callouts;
        std::vector<std::pair<float, float>> popupY;  // per pop-up, in the order they showed
        float cameraOffset = 0;
    };
    Seen Watch(int frames = 900) {
        Seen seen;
        // Held by reference: a new object may take a destroyed one's address.
        std::vector<std::pair<Ref<SceneObject>, size_t>> noted;
        auto index = [&](SceneObject* o) -> std::optional<size_t> {
            for (const auto& [ref, i] : noted)
                if (ref.Get() == o) return i;
            return std::nullopt;
        };
        for (int i = 0; i < frames; ++i) {
            for (SceneObject* o : Named("ScorePopup")) {
                const float y = o->Rect()->anchoredPosition.y;
                std::optional<size_t> at = index(o);
                if (!at) {
                    at = seen.popupY.size();
                    noted.emplace_back(Ref<SceneObject>(o), *at);
                    seen.popups.push_back(o->GetComponent<Text>()->text);
                    seen.popupY.emplace_back(y, y);
                }
                seen.popupY[*at].first = std::min(seen.popupY[*at].first, y);
                seen.popupY[*at].second = std::max(seen.popupY[*at].second, y);
            }
            for (SceneObject* o : Named("CascadeCallout"))
                if (!index(o)) {
                    noted.emplace_back(Ref<SceneObject>(o), 0);
                    seen.callouts.push_back(o->GetComponent<Text>()->text);
                }
            const Vec3 d = camera->Position() - cameraAt;
            seen.cameraOffset = std::max(seen.cameraOffset, std::abs(d.x) + std::abs(d.y) + std::abs(d.z));
            world.Step(kFrame);
        }
        return seen;
    }
};

// Rows top first. Swapping (0,2) and (1,2) lines up three reds in column 0; the blues above them
// fall beside the two at the bottom and line up again: a cascade at multiplier 2.
const std::vector<std::string> kCascade = {"N N N", "B N N", "B N N", "G R N", "R N N", "R B B"};
// Swapping (2,0) and (2,1) lines up three reds along the bottom through a red row bomb.
const std::vector<std::string> kBomb = {"N N N N", "N N R N", "R R- G N"};

}  // namespace

TEST(ClearFeedbackGroups, TouchingCellsMakeOneGroupEachLineItsOwn) {
    struct Case {
        const char* what;
        std::vector<Cleared> pieces;
        std::vector<int> sizes;
    };
    // clang-format off
    const Case cases[] = {
        {"one line", {{0, 0, 20}, {1, 0, 20}, {2, 0, 20}}, {3}},
        {"two lines apart", {{0, 0, 20}, {1, 0, 20}, {2, 0, 20}, {0, 3, 20}, {0, 4, 20}, {0, 5, 20}}, {3, 3}},
        {"an L through its corner", {{0, 0, 20}, {1, 0, 20}, {2, 0, 20}, {0, 1, 20}, {0, 2, 20}}, {5}},
        {"cells touching only at a corner stay apart", {{0, 0, 20}, {1, 1, 20}}, {1, 1}},
        {"a line listed out of order", {{2, 0, 20}, {0, 0, 20}, {1, 0, 20}}, {3}},
        {"nothing", {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> sizes;
        for (const auto& g : ClearFeedback::Groups(c.pieces)) sizes.push_back(static_cast<int>(g.size()));
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST_F(ClearFeedbackTest, ACascadeShowsEachPassPointsAndItsMultiplier) {
    Rebuild(kCascade);
    Swap({1, 2}, {0, 2});
    const Seen seen = Watch();
    EXPECT_EQ(seen.popups, (std::vector<std::string>{"60", "120"}));
    EXPECT_EQ(seen.callouts, (std::vector<std::string>{"x2"}));
    EXPECT_EQ(seen.cameraOffset, 0.0f);                                      // no bomb
    for (const auto& y : seen.popupY) EXPECT_GT(y.second - y.first, 50.0f);  // they rise
    // Each is gone after its time.
    EXPECT_TRUE(Named("ScorePopup").empty());
    EXPECT_TRUE(Named("CascadeCallout").empty());
    EXPECT_EQ(feedback->Showing(), 0);
}

TEST_F(ClearFeedbackTest, ABombsBlastShakesTheCameraWhichComesBackToItsPlace) {
    Rebuild(kBomb);
    Swap({2, 0}, {2, 1});
    bool shook = false;
    for (int i = 0; i < 120 && !shook; ++i) {
        world.Step(kFrame);
        shook = feedback->Shaking();
    }
    ASSERT_TRUE(shook);
    const Seen seen = Watch();
    EXPECT_FALSE(feedback->Shaking());
    EXPECT_EQ(camera->Position(), cameraAt);
    // The row's four cells in one pop-up: the line's three and the blast's fourth, with the
    // bonus for four or more pieces.
    ASSERT_FALSE(seen.popups.empty());
    EXPECT_EQ(seen.popups.front(), "160");
}

TEST_F(ClearFeedbackTest, ReduceMotionKeepsTheCameraAndThePopupsStill) {
    Prefs::SetInt(ClearFeedback::kReduceMotionKey, 1);
    for (const auto* rows : {&kBomb, &kCascade}) {
        Rebuild(*rows);
        if (rows == &kBomb) {
            Swap({2, 0}, {2, 1});
        } else {
            Swap({1, 2}, {0, 2});
        }
        const Seen seen = Watch();
        EXPECT_FALSE(seen.popups.empty());
        EXPECT_EQ(seen.cameraOffset, 0.0f);
        for (const auto& y : seen.popupY) EXPECT_EQ(y.first, y.second);
    }
}
