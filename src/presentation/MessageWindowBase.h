#pragma once
// MessageWindowBase: what both message windows share: the icon, message and button caption of a
// message, and the goal caption and picture. The windows only fill in their labels; the game
// manager decides when they slide on (through the RectXformMover on the same object). The window's
// controls take presses only while it is at rest: a slide drops requests, so a Start pressed while
// the window slides in would begin the game and leave the window standing over the board.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/RectXformMover.h"

class MessageWindowBase : public engine::Component {
  public:
    engine::Ref<engine::Image> messageIcon;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> buttonText;
    engine::AssetRef<engine::Sprite> loseIcon;
    engine::AssetRef<engine::Sprite> winIcon;
    engine::AssetRef<engine::Sprite> goalIcon;
    engine::Ref<engine::Image> goalImage;
    engine::Ref<engine::Text> goalText;
    /// When set, a caption offset moves the goal picture too, so a picture placed beside its
    /// caption stays beside it (the loss caption is raised above the goal's place).
    bool goalImageFollowsCaption = false;

    void Reflect(engine::Reflector& r) override;
    /// Takes the canvas group of its object (adding one when the scene gives none).
    void OnCreate() override;
    /// Turns the window's controls off while its mover slides and back on at rest.
    void OnUpdate() override;

    /// Sets the icon (cleared when none), the message and the button caption.
    void ShowMessage(const engine::AssetRef<engine::Sprite>& sprite = nullptr,
                     const std::string& message = "", const std::string& buttonMsg = "Start");
    /// "Score goal " over the goal, with the goal icon and "Start".
    void ShowScoreMessage(int scoreGoal);
    /// "Level" over "complete", with the win icon and "ok".
    void ShowWinMessage();
    /// "Level" over "failed", with the lose icon and "ok".
    void ShowLoseMessage();
    /// Shows a non-empty caption in place and, when given, the goal picture.
    void ShowGoal(const std::string& caption = "", const engine::AssetRef<engine::Sprite>& icon = nullptr);
    /// Sets the caption and moves it (and the goal picture, when it follows the caption) by the
    /// offset from where it stands now.
    void ShowGoalCaption(const std::string& caption = "", int offsetX = 0, int offsetY = 0);
    /// Shows the goal picture, or hides it when no icon is given.
    void ShowGoalImage(const engine::AssetRef<engine::Sprite>& icon = nullptr);

  private:
    /// The object's mover (GetComponent's answer, looked up again only after the object's
    /// components change or the one held is being destroyed).
    const RectXformMover* Mover();

    engine::Ref<engine::CanvasGroup> m_group;
    engine::Ref<RectXformMover> m_mover;
    uint64_t m_moverVersion = 0;
    bool m_moverLooked = false;
    /// The group's own interactable setting, given back whenever the window is at rest.
    bool m_restInteractable = true;
};
