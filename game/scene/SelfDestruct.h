#pragma once
// Removes its object after a while: how the effect templates clean up after themselves.

#include "engine/core/Component.h"

namespace game {

class SelfDestruct : public engine::Component {
 public:
  float lifetime = 2.0f;

 protected:
  void Start() override { StartCoroutine(Expire(lifetime)); }

 private:
  engine::Co Expire(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::Destroy(gameObject());
  }
};

}  // namespace game
