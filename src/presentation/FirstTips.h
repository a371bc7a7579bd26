#pragma once
// FirstTips: short tip panels a level shows before its start, each kind of tip once ever. The
// scene lists the tips for what it shows (a timer, a collection goal, breakable tiles, ...); a tip
// whose stored key is set has been seen and is skipped. Closing a tip stores its key and shows
// the next one not seen yet.

#include <set>
#include <string>
#include <vector>

#include "engine/core/ClassField.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FirstTips : public engine::Component {
  public:
    /// One tip: the stored key that marks it seen, its title, its text and its picture.
    struct Tip {
        std::string key;
        std::string title;
        std::string text;
        engine::AssetRef<engine::Sprite> icon;
        void Reflect(engine::Reflector& r);
    };

    /// The panel shown while a tip is up (hidden otherwise).
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> bodyText;
    engine::Ref<engine::Image> iconImage;
    std::vector<Tip> tips;

    void Reflect(engine::Reflector& r) override;
    /// First activation: shows the first tip not seen yet, or hides the panel.
    void OnStart() override;

    /// The panel's close control: marks the tip showing as seen and shows the next one not seen.
    void Close();
    /// Start pressed: marks the tip showing as seen and hides the panel (the rest wait for the
    /// next level that shows them).
    void Dismiss();

    /// The tip showing, or nullptr.
    const Tip* Showing() const;

  private:
    void ShowNext();
    void MarkSeen();
    /// Whether the stored key says seen (any value but 0; one the game never stores, other than
    /// 1, is named in one warning).
    static bool Seen(const std::string& key);

    int m_showing = -1;
    // The tip keys already warned about in this world (a level loaded again reads them again).
    static inline engine::ClassField<std::set<std::string>> s_warnedKeys;
};
