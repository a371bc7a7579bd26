// First-time tips: the tips a scene lists show one after another, each only until it has been
// seen once (closed, or put away by Start); what was seen stays seen in a later run of the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "presentation/FirstTips.h"

using namespace engine;

namespace {

struct TipsScene {
    explicit TipsScene(const std::string& dataFolder) : test(test::WorldOptions{.dataFolder = dataFolder}) {
        panel = test.CreateObject("Panel");
        panel->SetActive(false);
        title = test.CreateObject("Title", panel)->AddComponent<Text>();
        tips = test.Create<FirstTips>("FirstTips");
        tips->panel = Ref<SceneObject>(panel);
        tips->titleText = Ref<Text>(title);
        for (const char* key : {"TipA", "TipB", "TipC"})
            tips->tips.push_back({key, std::string(key) + " title", "", {}});
        test.Step(1);
    }
    /// The title showing, or "" with the panel hidden.
    std::string Shown() const { return panel->ActiveSelf() ? title->text : ""; }

    test::TestWorld test;
    SceneObject* panel = nullptr;
    Text* title = nullptr;
    FirstTips* tips = nullptr;
};

}  // namespace

TEST(FirstTips, EachTipShowsUntilSeenOnceAndStaysSeen) {
    test::TempFolder data;
    {
        TipsScene s(data.Path());
        EXPECT_EQ(s.Shown(), "TipA title");
        EXPECT_FALSE(Prefs::HasKey("TipA"));  // showing is not seeing: only a close or Start stores it
        s.tips->Close();
        EXPECT_EQ(Prefs::GetInt("TipA"), 1);
        EXPECT_EQ(s.Shown(), "TipB title");
        // Start puts the panel away with the tip showing seen; the one after it waits.
        s.tips->Dismiss();
        EXPECT_EQ(s.Shown(), "");
        EXPECT_EQ(s.tips->Showing(), nullptr);
        EXPECT_EQ(Prefs::GetInt("TipB"), 1);
        EXPECT_FALSE(Prefs::HasKey("TipC"));
        s.tips->Close();  // nothing showing: nothing stored
        EXPECT_FALSE(Prefs::HasKey("TipC"));
    }
    {
        // The game again: only the tip not seen shows, and once closed none is left.
        TipsScene s(data.Path());
        EXPECT_EQ(s.Shown(), "TipC title");
        s.tips->Close();
        EXPECT_EQ(s.Shown(), "");
    }
    TipsScene s(data.Path());
    EXPECT_EQ(s.Shown(), "");
    EXPECT_EQ(s.tips->Showing(), nullptr);
}

// A tip key hand-edited to a value the game never stores (it stores 1) reads as seen, as any
// value but 0 does, with one warning naming the key; the stored value is left as it is.
TEST(FirstTips, AHandEditedTipKeyReadsAsSeenWithOneWarningNamingIt) {
    struct Case {
        const char* stored;
        const char* shown;
        bool warned;
    };
    const Case cases[] = {
        {R"({"TipA": 1})", "TipB title", false},
        {R"({"TipA": 0})", "TipA title", false},
        {R"({"TipA": 7})", "TipB title", true},
        {R"({"TipA": -1})", "TipB title", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TempFolder data;
        data.Write("prefs.json", c.stored);
        TipsScene s(data.Path());
        EXPECT_EQ(s.Shown(), c.shown);
        s.test.Step(2);
        int warnings = 0, naming = 0;
        for (const auto& line : s.test.GetWorld().Logs().Lines()) {
            if (line.level != LogLevel::Warning) continue;
            ++warnings;
            if (line.text.find("'TipA'") != std::string::npos) ++naming;
        }
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
        EXPECT_EQ(naming, c.warned ? 1 : 0);
        EXPECT_EQ(data.Read("prefs.json"), c.stored);
    }
}
