#pragma once
// Booster: an icon the player arms (its button calls ToggleBooster) and then drags over the board.
// Released over a tile, it fires its event there, wired in the scene to one of its three effects:
// remove one piece, drop a colour bomb, or add time. One booster at most is armed at a time; a
// shared label tells the player what to do while one is. A scene may give it a number of charges:
// each drop whose effect acts uses one, and with none left it is greyed and cannot be armed.

#include <string>
#include <vector>

#include "engine/core/ClassField.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Board;
class Tile;

class Booster : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::Image>;

    /// The object of the armed booster, or none.
    static inline engine::ClassField<engine::Ref<engine::SceneObject>> ActiveBooster;

    engine::Ref<engine::Text> instructionsText;
    std::string instructions = "drag over game piece to remove";
    bool isEnabled = false;
    bool isDraggable = true;
    bool isLocked = false;
    /// Groups that stop catching the pointer while a booster is dragged.
    std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
    /// The effect, fired on a drop over a tile.
    engine::Event boostEvent;
    /// Seconds added by AddTime.
    int boostTime = 15;
    /// Uses left; unset or negative means unlimited. Only a drop whose effect acts uses one.
    int charges = -1;
    /// The badge on the icon, shown while the uses are limited, and its label showing what is left.
    engine::Ref<engine::SceneObject> chargesBadge;
    engine::Ref<engine::Text> chargesText;

    void Reflect(engine::Reflector& r) override;
    /// On creation: takes its image and rectangle, and the scene's board.
    void OnCreate() override;
    /// First activation: every booster starts disarmed.
    void OnStart() override;
    /// A drag of the icon: it follows the pointer and finds the tile under it; on release over a
    /// tile (while the board is not refilling) the effect fires there.
    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    /// Arms (white, the active booster, shows its instructions) or disarms (grey). A booster
    /// whose charges are used up stays disarmed and dimmed.
    void EnableBooster(bool state);
    /// Scene control (the icon's button): arms or disarms.
    void ToggleBooster();
    /// Effect: clears the piece on the target tile and refills the board.
    void RemoveOneGamePiece();
    /// Effect: turns the piece on the target tile into a colour bomb and sets it off.
    void DropColorBomb();
    /// Effect: adds boostTime seconds on a timed level.
    void AddTime();

    Tile* TileTarget() const { return m_tileTarget.Get(); }
    /// Whether the charges are limited and none is left.
    bool IsUsedUp() const { return charges == 0; }

  private:
    bool CanDrag() const { return isEnabled && isDraggable && !isLocked; }
    void DisableOtherBoosters();
    void EnableCanvasGroups(bool state);
    /// Puts the icon over a world point (its rectangle through the main camera).
    void MoveIconTo(engine::Vec3 world);
    /// Shows the badge and its count while the charges are limited.
    void RefreshBadge();

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::RectTransform> m_rectXform;
    engine::Vec3 m_startPosition;
    engine::Ref<Board> m_board;
    engine::Ref<Tile> m_tileTarget;
    /// Set by an effect that acted during a drop, so that the drop uses a charge.
    bool m_effectApplied = false;
};
