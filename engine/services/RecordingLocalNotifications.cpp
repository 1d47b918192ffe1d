/*
 * Imitates the device's notification service on top of the key-value store. No list is cached:
 * each change loads the whole stored list, edits it and writes it back, so whatever store is
 * installed at that moment is the one used. Only the record of calls lives in memory.
 */
#include "engine/services/RecordingLocalNotifications.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

// The stored list under `key`, or empty (with a warning) when it cannot be read.
template <typename T>
std::vector<T> LoadList(const char* key) {
  std::vector<T> items;
  auto text = Storage::Prefs().FindString(key);
  // A missing or empty entry is the normal first-run state, so it gives an empty list without a
  // warning.
  if (!text || text->empty()) return items;
  if (auto result = TryFromJsonText(*text, items, {key, MissingKeys::Error}); !result) {
    Log::Warning(std::string("Notifications: stored list is unreadable, treated as empty: ") +
                 result.error);
    // Drops whatever a failed parse may have left, so callers get a whole list or none.
    items.clear();
  }
  return items;
}

template <typename T>
void SaveList(const char* key, const std::vector<T>& items) {
  Storage::Prefs().SetString(key, ToJsonText(items));
  Storage::Prefs().Flush();
}

}  // namespace

void RecordingLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  calls_.push_back(NotificationCall::RegisterChannel);
  auto channels = Channels();
  auto it =
      std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c.id == channel.id; });
  // Overwriting in place keeps the channel's position in the list.
  if (it != channels.end()) {
    *it = channel;
  } else {
    channels.push_back(channel);
  }
  SaveList(kChannelsKey, channels);
}

int RecordingLocalNotifications::Schedule(const ScheduledNotification& notification) {
  calls_.push_back(NotificationCall::Schedule);
  // The call is already recorded, but a refused notification leaves the stored list untouched.
  if (!notification.fireTime.IsValid()) {
    Log::Error("Notifications: \"" + notification.title + "\" not scheduled: fire time " +
               notification.fireTime.ToIsoString() + " is not a valid date and time");
    return 0;
  }
  auto channels = Channels();
  // An unknown channel only causes a warning; the notification is still stored and gets an id.
  if (std::none_of(channels.begin(), channels.end(),
                   [&](auto& c) { return c.id == notification.channelId; })) {
    Log::Warning("Notifications: \"" + notification.title +
                 "\" scheduled on unregistered channel \"" + notification.channelId + "\"");
  }
  auto scheduled = Scheduled();
  int id = 1;
  // One above the highest pending id: with 1, 2 and 5 stored the new id is 6. An empty list gives
  // 1, so numbering restarts after CancelAllScheduled.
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
  // Channels sit under their own key and stay registered.
  SaveList(kScheduledKey, std::vector<ScheduledNotification>{});
}

std::vector<ScheduledNotification> RecordingLocalNotifications::Scheduled() const {
  return LoadList<ScheduledNotification>(kScheduledKey);
}

std::vector<NotificationChannel> RecordingLocalNotifications::Channels() const {
  return LoadList<NotificationChannel>(kChannelsKey);
}

int RecordingLocalNotifications::CountOf(NotificationCall call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace engine
