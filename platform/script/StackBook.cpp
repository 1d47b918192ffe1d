/*
 * Keeps numbered entries in step with the stacks of a running level. Each Refresh works in a fixed
 * order: it starts over when the level object is a new one, moves entries whose stack has left the
 * list to a newcomer at the same tray place, then records where the stacks are now. The second
 * step reads what the third wrote on an earlier call, so swapping them would lose the place to
 * look in.
 */
#include "platform/script/StackBook.h"

#include <algorithm>

#include "game/board/Plate.h"
#include "game/board/Tray.h"
#include "game/content/LevelInfo.h"
#include "game/level/LevelManager.h"

namespace platform {

namespace {

// Compares owners rather than addresses: the weak pointer keeps the old control block allocated,
// so a new level cannot pass for the old one by landing on the same address. The expired test
// keeps a book that has no build yet from matching.
bool SameOwner(const std::weak_ptr<const game::LevelInfo>& a,
               const std::shared_ptr<game::LevelInfo>& b) {
  return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

bool Contains(const std::vector<engine::Ref<game::Plate>>& list, const game::Plate* plate) {
  return std::any_of(list.begin(), list.end(), [plate](const auto& r) { return r.get() == plate; });
}

}  // namespace

void StackBook::Refresh(const game::LevelManager* manager) {
  if (!manager || !manager->levelInfo) return;
  const game::LevelInfo& info = *manager->levelInfo;
  if (!SameOwner(build_, manager->levelInfo)) {
    build_ = manager->levelInfo;
    StartOver(info);
  }
  FollowHandOvers(info);
  Remember();
}

void StackBook::StartOver(const game::LevelInfo& info) {
  entries_.assign(info.allPlates.size(), {});
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].plate = info.allPlates[i];
}

void StackBook::FollowHandOvers(const game::LevelInfo& info) {
  // A new stack takes its predecessor's tray and tray place; entries whose stack is no longer
  // in the level's list look for a newcomer there.
  for (auto& entry : entries_) {
    game::Plate* plate = entry.plate.get();
    if (plate && Contains(info.allPlates, plate)) continue;
    if (!entry.tray) continue;
    for (const auto& ref : info.allPlates) {
      game::Plate* candidate = ref.get();
      if (!candidate || candidate->parentTray.get() != entry.tray.get() ||
          candidate->traySlotIdx != entry.traySlot)
        continue;
      // A newcomer that already stands for some entry is not taken twice. Either way the search
      // ends at the first stack found on that place.
      bool known = std::any_of(entries_.begin(), entries_.end(),
                               [candidate](const Entry& e) { return e.plate.get() == candidate; });
      if (!known) entry.plate = candidate;
      break;
    }
  }
}

void StackBook::Remember() {
  for (auto& entry : entries_) {
    const game::Plate* plate = entry.plate.get();
    // An entry without a stack keeps its last colour, place and partner.
    if (!plate) continue;
    entry.color = game::ColorTypeName(plate->colorInfo);
    entry.tray = plate->parentTray;
    entry.traySlot = plate->traySlotIdx;
    entry.partner = -1;
    if (const game::Plate* twin = plate->twin.get()) {
      for (std::size_t j = 0; j < entries_.size(); ++j) {
        if (entries_[j].plate.get() == twin) entry.partner = static_cast<int>(j);
      }
    }
  }
}

game::Plate* StackBook::StandingAt(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].plate.get();
}

bool StackBook::IsOnBoard(int index) const {
  const game::Plate* plate = StandingAt(index);
  return plate && !plate->isClicked;
}

}  // namespace platform
