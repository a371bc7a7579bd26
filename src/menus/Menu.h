#pragma once
// Menu<>: the base of every menu screen (each is a canvas of its own) with the default back action;
// Menu<T>: the per-class singleton every screen derives from, with its static Instance() and Open().
// Menu2<> and Menu2<T> are a second pair with the same behaviour (Menu2<T> derives from Menu<>).
//
// C++ cannot give a class and a class template the same name, so the plain bases are the
// `void` forms: Menu<> (Menu<void>) and Menu2<> (Menu2<void>).

#include "engine/core/ClassField.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace LevelManagement {

template <typename T = void>
class Menu;
template <typename T = void>
class Menu2;

template <>
class Menu<void> : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::Canvas>;

    /// The back control: closes the top menu of the stack (when a menu manager exists).
    virtual void OnBackPressed();
    /// The phone's back key (Escape) while this menu is the visible top: the screen's back control.
    virtual void OnBackKey() { OnBackPressed(); }
    /// Called by the menu manager each time this menu has been pushed and shown.
    virtual void OnOpened() {}
    void Reflect(engine::Reflector& r) override;
};

template <>
class Menu2<void> : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::Canvas>;

    /// The back control: closes the top menu of the stack (when a menu manager exists).
    virtual void OnBackPressed();
    void Reflect(engine::Reflector& r) override;
};

namespace detail {

/// Pushes `menu` on the live menu manager's stack; nothing when there is no manager.
void OpenInManager(Menu<>* menu);

/// The singleton shared by Menu<T> and Menu2<T>; `Family` keeps their records apart.
template <typename T, typename Family>
class MenuSingleton : public Menu<> {
  public:
    /// The live menu of class T, or nullptr.
    static T* Instance() { return s_instance.Get().Get(); }
    /// Opens the live menu of class T on the menu stack; nothing without a manager or a menu.
    static void Open() {
        if (T* menu = Instance()) OpenInManager(menu);
    }

    /// On creation: the first menu of class T records itself; a later one destroys its object.
    void OnCreate() override {
        engine::Ref<T>& record = s_instance.Get();
        if (record && record.Get() != static_cast<T*>(this)) {
            engine::Destroy(&Object());
            return;
        }
        record = engine::Ref<T>(static_cast<T*>(this));
    }
    /// On destruction: the record is cleared when it holds this menu.
    void OnDestroy() override {
        engine::Ref<T>& record = s_instance.Get();
        if (record.Get() == static_cast<T*>(this)) record = nullptr;
    }

  private:
    static inline engine::ClassField<engine::Ref<T>> s_instance;
};

}  // namespace detail

template <typename T>
class Menu : public detail::MenuSingleton<T, Menu<T>> {};

template <typename T>
class Menu2 : public detail::MenuSingleton<T, Menu2<T>> {};

}  // namespace LevelManagement
