/*
 * Fills the labels of a message window and keeps its controls from taking presses during a slide.
 * Win, lose and score messages go through ShowMessage, while goals go through ShowGoal, which
 * hands caption and picture to separate methods. Each label reference is tested before use, so a
 * window that lacks one still gets the others filled.
 */
#include "presentation/MessageWindowBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "presentation/RectXformMover.h"

using namespace engine;

void MessageWindowBase::Reflect(Reflector& r) {
    r.Field("messageIcon", messageIcon);
    r.Field("messageText", messageText);
    r.Field("buttonText", buttonText);
    r.Field("loseIcon", loseIcon);
    r.Field("winIcon", winIcon);
    r.Field("goalIcon", goalIcon);
    r.Field("goalImage", goalImage);
    r.Field("goalText", goalText);
    r.Field("goalImageFollowsCaption", goalImageFollowsCaption);
    r.Method("ShowWinMessage", &MessageWindowBase::ShowWinMessage);
    r.Method("ShowLoseMessage", &MessageWindowBase::ShowLoseMessage);
    r.Method("ShowScoreMessage", &MessageWindowBase::ShowScoreMessage);
}

void MessageWindowBase::OnCreate() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) group = Object().AddComponent<CanvasGroup>();
    m_group = Ref<CanvasGroup>(group);
    // Read before OnUpdate first overwrites the setting, so a group that starts as not
    // interactable stays that way at rest too.
    m_restInteractable = group->interactable;
}

void MessageWindowBase::OnUpdate() {
    CanvasGroup* group = m_group.Get();
    if (!group) return;
    const RectXformMover* mover = Mover();
    group->interactable = m_restInteractable && !(mover && mover->IsMoving());
}

const RectXformMover* MessageWindowBase::Mover() {
    const RectXformMover* held = m_mover.Get();
    // The looked flag forces the first search even if the object's version happens to equal the
    // initial 0. A search that finds nothing is remembered as well, so a window without a mover
    // does not search again every frame.
    if (!m_moverLooked || m_moverVersion != Object().ComponentsVersion() ||
        (held && held->DestroyRequested())) {
        m_mover = Ref<RectXformMover>(GetComponent<RectXformMover>());
        m_moverVersion = Object().ComponentsVersion();
        m_moverLooked = true;
        held = m_mover.Get();
    }
    return held;
}

void MessageWindowBase::ShowMessage(const AssetRef<Sprite>& sprite, const std::string& message,
                                    const std::string& buttonMsg) {
    if (Image* icon = messageIcon.Get()) icon->sprite = sprite;
    if (Text* text = messageText.Get()) text->text = message;
    if (Text* caption = buttonText.Get()) caption->text = buttonMsg;
}

void MessageWindowBase::ShowScoreMessage(int scoreGoal) {
    ShowMessage(goalIcon, "Score goal \n" + std::to_string(scoreGoal), "Start");
}

void MessageWindowBase::ShowWinMessage() {
    ShowMessage(winIcon, "Level\ncomplete", "ok");
}

void MessageWindowBase::ShowLoseMessage() {
    ShowMessage(loseIcon, "Level\nfailed", "ok");
}

void MessageWindowBase::ShowGoal(const std::string& caption, const AssetRef<Sprite>& icon) {
    // An empty caption or a missing icon means "leave as it is". The icon test matters because
    // ShowGoalImage hides the picture when it is handed none.
    if (!caption.empty()) ShowGoalCaption(caption, 0, 0);
    if (icon) ShowGoalImage(icon);
}

void MessageWindowBase::ShowGoalCaption(const std::string& caption, int offsetX, int offsetY) {
    Text* text = goalText.Get();
    if (!text) return;
    text->text = caption;
    const Vec2 offset{static_cast<float>(offsetX), static_cast<float>(offsetY)};
    // The offset is added to the current position, so calls add up: two calls with an offsetY of
    // 50 raise the caption by 100.
    if (RectTransform* rect = text->Object().Rect()) rect->anchoredPosition = rect->anchoredPosition + offset;
    if (!goalImageFollowsCaption) return;
    if (Image* image = goalImage.Get())
        if (RectTransform* rect = image->Object().Rect())
            rect->anchoredPosition = rect->anchoredPosition + offset;
}

void MessageWindowBase::ShowGoalImage(const AssetRef<Sprite>& icon) {
    Image* image = goalImage.Get();
    if (!image) return;
    if (icon) {
        image->Object().SetActive(true);
        image->sprite = icon;
    } else {
        image->sprite = nullptr;
        image->Object().SetActive(false);
    }
}
