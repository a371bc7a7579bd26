#pragma once
// The life token shared between an engine object and every Ref to it: the object marks it dead
// when it is destroyed, and the token itself lives until the last holder lets go.

#include <cstdint>

namespace engine {

class LifeToken {
  public:
    static LifeToken* Create() { return new LifeToken(); }
    void Retain() { ++refs_; }
    void Release() {
        if (--refs_ == 0) delete this;
    }
    bool Alive() const { return alive_; }
    void Kill() { alive_ = false; }

  private:
    LifeToken() = default;
    uint32_t refs_ = 1;
    bool alive_ = true;
};

}  // namespace engine
