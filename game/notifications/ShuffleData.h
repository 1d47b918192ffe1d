#pragma once
// Shuffles a list in place (Fisher–Yates, from the back).

#include <utility>

#include "engine/core/Random.h"

namespace Notification::Scripts {

class ShuffleData {
 public:
  // Any list with size() and indexed reading and writing. Each call draws from a new generator
  // with a seed that differs from call to call, so consecutive shuffles are independent.
  template <class List>
  static void Shuffle(List& list) {
    engine::SeededRandom random(engine::Random::VaryingSeed());
    int n = static_cast<int>(list.size());
    while (n > 1) {
      // k may equal the last index, which leaves that element where it is.
      const int k = random.Range(0, n);
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }
};

}  // namespace Notification::Scripts
