#pragma once
// Names of the key-value store entries of the player's profile.

namespace game {

struct UserProfileConstant {
  static constexpr const char* KeyUserProgress = "UserProgressData";
  static constexpr const char* KeyUserSettings = "UserSettings";  // reserved; nothing stored yet
};

}  // namespace game
