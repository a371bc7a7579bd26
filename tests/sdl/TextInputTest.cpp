// The platform's text input follows the keyboard focus: off at the start (SDL turns it on with
// the video), on while an input field is being edited, off again when the edit ends, and typed
// text still reaches the field while it is on.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/SdlInput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

using namespace engine;

namespace {

bool Active() {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

TEST(TextInput, IsOnOnlyWhileAFieldHasTheKeyboard) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    World world;
    world.MakeCurrent();
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* field = world.CreateObject("name", canvas)->AddComponent<InputField>();
    auto* other = world.CreateObject("other", canvas)->AddComponent<InputField>();
    world.Step(1.0f / 60);

    SdlInput::FollowTextFocus();
    EXPECT_FALSE(Active()) << "no field is focused at the start";

    field->Focus();
    SdlInput::FollowTextFocus();
    EXPECT_TRUE(Active());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "Zé", sizeof typed.text.text);
    SdlInput input;
    input.Handle(typed, EventSystem::Of(world), SDL_Rect{0, 0, 540, 960}, nullptr);
    world.Step(1.0f / 60);
    EXPECT_EQ(field->GetText(), "Zé");

    other->Focus();  // focus moves from field to field: input stays on
    SdlInput::FollowTextFocus();
    EXPECT_TRUE(Active());

    other->EndEdit();
    SdlInput::FollowTextFocus();
    EXPECT_FALSE(Active()) << "the edit ended";

    field->Focus();
    SdlInput::FollowTextFocus();
    canvas->SetActive(false);  // a field that goes away ends its edit
    world.Step(1.0f / 60);
    SdlInput::FollowTextFocus();
    EXPECT_FALSE(Active());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
