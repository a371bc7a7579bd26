// The one-frame detector (FrameWatch) on small worlds: a panel made during a frame that fades in
// from its first activation is flagged, one that takes its starting look on creation is not; a
// picture shown for one frame between two alike is a flash, one shown for three frames is not.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdl/FrameWatch.h"

using namespace engine;

namespace {

// A panel that fades in from clear, setting its starting opacity in OnStart or in OnCreate.
class FadeIn : public Component {
  public:
    bool fromCreation = false;
    void OnCreate() override {
        if (fromCreation) Start();
    }
    void OnStart() override {
        if (!fromCreation) Start();
    }

  private:
    void Start() {
        auto* image = Object().GetComponent<Image>();
        image->SetRenderOpacity(0);
        image->CrossFadeAlpha(1, 0.5f, true);
    }
};

// Makes a white 400 x 400 panel under the canvas in its 3rd update (so inside a frame), and with
// `showFrames` set deactivates it again after that many frames.
class Spawner : public Component {
  public:
    SceneObject* canvas = nullptr;
    bool fade = false;
    bool fadeFromCreation = false;
    int showFrames = 0;
    void OnUpdate() override {
        ++frames_;
        if (frames_ == 3) {
            panel_ = Object().GetWorld().CreateObject("Panel", canvas);
            auto* rect = panel_->AddComponent<RectTransform>();
            rect->sizeDelta = {400, 400};
            panel_->AddComponent<Image>();
            if (fade) panel_->AddComponent<FadeIn>()->fromCreation = fadeFromCreation;
        }
        if (showFrames > 0 && frames_ == 3 + showFrames) panel_->SetActive(false);
    }

  private:
    int frames_ = 0;
    SceneObject* panel_ = nullptr;
};

struct Case {
    const char* name;
    bool fade;
    bool fadeFromCreation;
    int showFrames;
    const char* expected;  // a finding holds this text; "" for none
};

class FrameWatchCases : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FrameWatchCases, FlagsWhatShowsForOneFrameOnly) {
    const Case& c = GetParam();
    test::TestWorld test;
    World& world = test.GetWorld();
    frame_watch::FrameWatch watch(test);
    SceneObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = {0, 0, 0.3f, 1};
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* spawner = world.CreateObject("Spawner")->AddComponent<Spawner>();
    spawner->canvas = canvas;
    spawner->fade = c.fade;
    spawner->fadeFromCreation = c.fadeFromCreation;
    spawner->showFrames = c.showFrames;
    watch.StepSeconds(1);

    std::string all;
    for (const auto& line : watch.Findings()) all += line + "\n";
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(watch.Findings().empty()) << all;
    } else {
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, FrameWatchCases,
    ::testing::Values(Case{"FadeFromStart", true, false, 0, "then:  Canvas/Panel Image colour=1,1,1,0"},
                      Case{"FadeFromCreation", true, true, 0, ""},
                      Case{"ShownOneFrame", false, false, 1, "a flash"},
                      Case{"ShownThreeFrames", false, false, 3, ""}, Case{"Stays", false, false, 0, ""}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });
