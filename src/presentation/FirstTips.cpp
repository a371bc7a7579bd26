/*
 * Walks the tip list forward, with m_showing as the index of the tip on screen or -1 for none.
 * ShowNext picks the next unseen tip and fills the widgets. Close and Dismiss call MarkSeen first,
 * because it finds the key through m_showing.
 */
#include "presentation/FirstTips.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void FirstTips::Tip::Reflect(engine::Reflector& r) {
    r.Field("key", key);
    r.Field("title", title);
    r.Field("text", text);
    r.Field("icon", icon);
}

void FirstTips::Reflect(engine::Reflector& r) {
    r.Field("panel", panel);
    r.Field("titleText", titleText);
    r.Field("bodyText", bodyText);
    r.Field("iconImage", iconImage);
    r.Field("tips", tips);
    r.Method("Close", &FirstTips::Close);
    r.Method("Dismiss", &FirstTips::Dismiss);
}

void FirstTips::OnStart() {
    m_showing = -1;
    ShowNext();
}

const FirstTips::Tip* FirstTips::Showing() const {
    // Points into `tips`, so the pointer holds only until that list is changed.
    return m_showing >= 0 ? &tips[static_cast<size_t>(m_showing)] : nullptr;
}

void FirstTips::MarkSeen() {
    if (const Tip* tip = Showing(); tip && !tip->key.empty()) engine::Prefs::SetInt(tip->key, 1);
}

void FirstTips::Close() {
    // Without this, a close with no tip up would search again from the first tip and could reopen
    // one.
    if (!Showing()) return;
    MarkSeen();
    ShowNext();
}

void FirstTips::Dismiss() {
    MarkSeen();
    m_showing = -1;
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

bool FirstTips::Seen(const std::string& key) {
    const int stored = engine::Prefs::GetInt(key, 0);
    // insert reports true only for a key not yet in the set, which limits the warning to one.
    if (stored != 0 && stored != 1 && s_warnedKeys.Get().insert(key).second)
        engine::Log::Warning("FIRSTTIPS: stored setting '" + key + "' holds " + std::to_string(stored) +
                             ", not 0 or 1; read as seen");
    return stored != 0;
}

void FirstTips::ShowNext() {
    // The tips after the one showing; a tip without a key is never stored, so it shows each time.
    int next = -1;
    // The search ends at the first match: with tip 0 showing, tip 1 seen and tip 2 not, next
    // becomes 2.
    for (int i = m_showing + 1; i < static_cast<int>(tips.size()) && next < 0; ++i) {
        const Tip& tip = tips[static_cast<size_t>(i)];
        if (tip.key.empty() || !Seen(tip.key)) next = i;
    }
    m_showing = next;
    engine::SceneObject* p = panel.Get();
    if (next < 0) {
        if (p) p->SetActive(false);
        return;
    }
    const Tip& tip = tips[static_cast<size_t>(next)];
    if (engine::Text* t = titleText.Get()) t->text = tip.title;
    if (engine::Text* t = bodyText.Get()) t->text = tip.text;
    if (engine::Image* i = iconImage.Get()) i->sprite = tip.icon;
    if (p) p->SetActive(true);
}
