#include "engine/services/RecordingLocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const NotificationChannel& c) {
  return Json{{"id", c.id},
              {"name", c.name},
              {"description", c.description},
              {"importance", c.importance},
              {"canBypassDnd", c.canBypassDnd},
              {"canShowBadge", c.canShowBadge},
              {"enableLights", c.enableLights},
              {"enableVibration", c.enableVibration},
              {"lockScreenVisibility", c.lockScreenVisibility}};
}

NotificationChannel ChannelFromJson(const Json& j) {
  NotificationChannel c;
  j.at("id").get_to(c.id);
  j.at("name").get_to(c.name);
  j.at("description").get_to(c.description);
  j.at("importance").get_to(c.importance);
  j.at("canBypassDnd").get_to(c.canBypassDnd);
  j.at("canShowBadge").get_to(c.canShowBadge);
  j.at("enableLights").get_to(c.enableLights);
  j.at("enableVibration").get_to(c.enableVibration);
  j.at("lockScreenVisibility").get_to(c.lockScreenVisibility);
  return c;
}

Json ToJson(const ScheduledNotification& n) {
  return Json{{"id", n.id},
              {"title", n.title},
              {"text", n.text},
              {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon},
              {"channelId", n.channelId},
              {"fireTime", n.fireTime.ToIsoString()}};
}

ScheduledNotification NotificationFromJson(const Json& j) {
  ScheduledNotification n;
  j.at("id").get_to(n.id);
  j.at("title").get_to(n.title);
  j.at("text").get_to(n.text);
  j.at("smallIcon").get_to(n.smallIcon);
  j.at("largeIcon").get_to(n.largeIcon);
  j.at("channelId").get_to(n.channelId);
  auto fireTime = LocalDateTime::ParseIso(j.at("fireTime").get<std::string>());
  if (!fireTime) throw std::runtime_error("fireTime: not a local date and time");
  n.fireTime = *fireTime;
  return n;
}

// The stored list under `key`, or empty (with a warning) when it cannot be read.
template <typename T, typename FromJson>
std::vector<T> LoadList(const char* key, FromJson fromJson) {
  std::vector<T> items;
  auto text = Storage::Prefs().FindString(key);
  if (!text || text->empty()) return items;
  try {
    Json list = Json::parse(*text);
    if (!list.is_array()) throw std::runtime_error("expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      try {
        items.push_back(fromJson(list[i]));
      } catch (const std::exception& e) {
        throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string("Notifications: stored \"") + key +
                 "\" is unreadable, treated as empty: " + e.what());
    items.clear();
  }
  return items;
}

template <typename T>
void SaveList(const char* key, const std::vector<T>& items) {
  Json list = Json::array();
  for (const T& item : items) list.push_back(ToJson(item));
  Storage::Prefs().SetString(key, list.dump());
  Storage::Prefs().Flush();
}

}  // namespace

void RecordingLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  calls_.push_back(NotificationCall::RegisterChannel);
  auto channels = Channels();
  auto it =
      std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c.id == channel.id; });
  if (it != channels.end()) {
    *it = channel;
  } else {
    channels.push_back(channel);
  }
  SaveList(kChannelsKey, channels);
}

int RecordingLocalNotifications::Schedule(const ScheduledNotification& notification) {
  calls_.push_back(NotificationCall::Schedule);
  if (!notification.fireTime.IsValid()) {
    Log::Error("Notifications: \"" + notification.title + "\" not scheduled: fire time " +
               notification.fireTime.ToIsoString() + " is not a valid date and time");
    return 0;
  }
  auto channels = Channels();
  if (std::none_of(channels.begin(), channels.end(),
                   [&](auto& c) { return c.id == notification.channelId; })) {
    Log::Warning("Notifications: \"" + notification.title +
                 "\" scheduled on unregistered channel \"" + notification.channelId + "\"");
  }
  auto scheduled = Scheduled();
  int id = 1;
  for (auto& n : scheduled) id = std::max(id, n.id + 1);
  ScheduledNotification stored = notification;
  stored.id = id;
  scheduled.push_back(stored);
  SaveList(kScheduledKey, scheduled);
  return id;
}

void RecordingLocalNotifications::RemoveAllDisplayed() {
  // Nothing is ever displayed here.
  calls_.push_back(NotificationCall::RemoveAllDisplayed);
}

void RecordingLocalNotifications::CancelAllScheduled() {
  calls_.push_back(NotificationCall::CancelAllScheduled);
  SaveList(kScheduledKey, std::vector<ScheduledNotification>{});
}

std::vector<ScheduledNotification> RecordingLocalNotifications::Scheduled() const {
  return LoadList<ScheduledNotification>(kScheduledKey, NotificationFromJson);
}

std::vector<NotificationChannel> RecordingLocalNotifications::Channels() const {
  return LoadList<NotificationChannel>(kChannelsKey, ChannelFromJson);
}

int RecordingLocalNotifications::CountOf(NotificationCall call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace engine
