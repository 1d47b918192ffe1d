#pragma once
// How a configuration asset class names the resource path its one asset is loaded from:
//
//   class NotificationSettings {
//    public:
//     static constexpr game::AssetPathAttribute kAssetPath{"NotificationSettings"};
//   };
//
// HasAssetPath<T> tells whether a class carries one, so a loader can report a class without it
// instead of failing to compile; AssetPathOf<T>() answers the path or nothing.

#include <concepts>
#include <optional>
#include <string_view>

namespace game {

class AssetPathAttribute {
 public:
  explicit constexpr AssetPathAttribute(const char* filePath) : path_(filePath) {}
  constexpr std::string_view Path() const { return path_; }

 private:
  const char* path_;
};

template <class T>
concept HasAssetPath = requires {
  { T::kAssetPath } -> std::convertible_to<const AssetPathAttribute&>;
};

template <class T>
constexpr std::optional<std::string_view> AssetPathOf() {
  if constexpr (HasAssetPath<T>) {
    return T::kAssetPath.Path();
  } else {
    return std::nullopt;
  }
}

}  // namespace game
