// The main menu's name field through taps and typing: a tap selects the shown name so typing
// replaces it, backspace edits the name instead, and a tap into a field already being edited keeps
// the edit; the field's events (the name kept while typing, saved when the edit ends) stay as
// they were.

#include "FlowPlayer.h"
#include "engine/ui/InputField.h"

TEST(NameField, ATapSelectsTheNameSoTypingReplacesItAndBackspaceEditsIt) {
    flow::Player p;
    p.StartToMainMenu();
    if (HasFatalFailure()) return;
    auto* field = p.world.FindObject("NameField")->GetComponent<engine::InputField>();
    ASSERT_EQ(field->GetText(), "Player");

    engine::Text* label = field->textComponent.Get();
    ASSERT_NE(label, nullptr);
    const engine::Color labelColour = label->color;
    p.Tap("NameField");
    EXPECT_TRUE(field->AllSelected());
    EXPECT_EQ(label->color, field->selectionColor);  // the selection shows
    p.Type("K");
    EXPECT_EQ(field->GetText(), "K");
    EXPECT_EQ(label->color, labelColour);
    p.Type("im");
    p.Tap("NameField");  // already editing: the caret stays, nothing is selected again
    p.Type("!");
    p.Key(engine::Key::Enter);
    EXPECT_EQ(field->GetText(), "Kim!");
    EXPECT_NE(p.SaveFile().find("\"playerName\":\"Kim!\""), std::string::npos) << p.SaveFile();

    // A new edit: backspace keeps the name and removes its last character.
    p.Tap("NameField");
    p.Key(engine::Key::Backspace);
    EXPECT_FALSE(field->AllSelected());
    p.Type("?");
    p.Key(engine::Key::Enter);
    EXPECT_EQ(field->GetText(), "Kim?");
    EXPECT_NE(p.SaveFile().find("\"playerName\":\"Kim?\""), std::string::npos) << p.SaveFile();
    EXPECT_EQ(p.Problems(), "");
}
