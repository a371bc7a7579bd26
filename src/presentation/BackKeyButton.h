#pragma once
// BackKeyButton: makes the phone's back key (Escape) press the button on its object, for screens
// whose on-screen back control should answer the key too. Later listeners (an open menu, an
// advert) are asked first; the key is left to others while the button cannot be pressed.

#include "engine/core/Component.h"

class BackKeyButton : public engine::Component {
  public:
    /// Registers the back-key listener.
    void OnCreate() override;
};
