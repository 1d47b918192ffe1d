#include "tools/Generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "game/content/BoardRules.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFiles.h"
#include "game/scene/SceneTuning.h"
#include "tools/SplitMix.h"

namespace tools {
namespace {

constexpr float kTraySpacing = 2.0f;
constexpr float kLayerHeight = 0.75f;

using Rng = SplitMix;

// Whether a tray at `upper` covers any place of the tray at `lower` (the gray check's geometry).
bool CoversTray(const glm::vec3& upper, const glm::vec3& lower) {
  const game::SceneTuning tuning;
  if (!(upper.y > lower.y + 0.01f) || upper.y - lower.y > game::kCoverReach + 0.2f) return false;
  const glm::vec3 half = tuning.trayColliderSize * 0.5f;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const glm::vec3 p = lower + glm::vec3(sx * tuning.placeOffset, 0.0f, sz * tuning.placeOffset);
      if (std::abs(p.x - upper.x) < half.x && std::abs(p.z - upper.z) < half.z) return true;
    }
  }
  return false;
}

int PlatesLow(const GenerateSpec& spec) {
  return spec.minPlates > 0 ? spec.minPlates : spec.stackSize;
}
int PlatesHigh(const GenerateSpec& spec) {
  return spec.maxPlates > 0 ? spec.maxPlates : spec.stackSize;
}

// How many stacks each target takes: between the fewest and the most stacks of PlatesLow to
// PlatesHigh plates that add up to a target's plates, as near the request's matchQuantity as fits.
struct TargetSplit {
  int stacks = 0;   // stacks used (the trays' places, less what no split can use)
  int targets = 0;  // targets that take them
  int fewest = 0;   // stacks per target, at least and at most
  int most = 0;
};

std::optional<TargetSplit> SplitStacks(const GenerateSpec& spec, int places) {
  const int plates = spec.stackSize * spec.matchQuantity;
  const int lo = PlatesLow(spec), hi = PlatesHigh(spec);
  const int fewest = (plates + hi - 1) / hi;
  const int most = plates / lo;
  if (fewest > most || fewest < 1) return std::nullopt;
  for (int stacks = places; stacks > 0; --stacks) {
    // Targets as near stacks / matchQuantity as the bounds allow.
    const int least = (stacks + most - 1) / most;
    const int greatest = stacks / fewest;
    if (least > greatest) continue;
    const int wanted = std::clamp(stacks / std::max(1, spec.matchQuantity), least, greatest);
    return TargetSplit{stacks, wanted, fewest, most};
  }
  return std::nullopt;
}

int Places(const GenerateSpec& spec) {
  int trays = 0;
  for (const LayerSpec& l : spec.layers) trays += l.cols * l.rows;
  return trays * game::kStacksPerTray;
}

game::ProcessedLevelData Skeleton(const GenerateSpec& spec,
                                  const std::vector<game::TrayData>& trays,
                                  const TargetSplit& split) {
  game::ProcessedLevelData level;
  level.levelNumber = spec.name;
  level.stackSize = spec.stackSize;
  level.matchQuantity = spec.matchQuantity;
  level.allTrays = trays;
  level.boxSize = static_cast<int>(level.allTrays.size());
  level.allPlates.assign(static_cast<std::size_t>(split.stacks),
                         game::PlateInfo{game::ColorType::Red, spec.stackSize, false, false});
  // Replaced once the board is coloured; the bare board's model needs a target to exist.
  level.allTargets = {{"Red", spec.matchQuantity}};
  return level;
}

// Mystery trays, mystery stacks and twin pairs, drawn at random where they can work: a mystery
// tray next to another tray, a mystery stack beside a stack of its own tray, twins side by side in
// one tray and never hidden.
void PlaceSpecials(const GenerateSpec& spec, game::ProcessedLevelData& level, Rng& rng) {
  const int trays = static_cast<int>(level.allTrays.size());
  std::vector<int> order(static_cast<std::size_t>(trays));
  for (int t = 0; t < trays; ++t) order[static_cast<std::size_t>(t)] = t;
  rng.Shuffle(order);
  int mysteryTrays = spec.mysteryTrays;
  for (int t : order) {
    if (mysteryTrays == 0) break;
    if (t < game::kStacksPerTray && trays <= game::kStacksPerTray) continue;
    level.allTrays[static_cast<std::size_t>(t)].isMystery = true;
    --mysteryTrays;
  }
  const int stacks = static_cast<int>(level.allPlates.size());
  std::vector<int> pairStarts;
  for (int s = 0; s + 1 < stacks; s += 2) pairStarts.push_back(s);
  rng.Shuffle(pairStarts);
  int twins = spec.twins;
  for (int s : pairStarts) {
    if (twins == 0) break;
    level.allPlates[static_cast<std::size_t>(s)].isTwin = true;
    level.allPlates[static_cast<std::size_t>(s) + 1].isTwin = true;
    --twins;
  }
  std::vector<int> candidates;
  for (int s = 0; s < stacks; ++s) {
    const bool hasNeighbour = (s ^ 1) < stacks || (s ^ 2) < stacks;
    if (!level.allPlates[static_cast<std::size_t>(s)].isTwin && hasNeighbour)
      candidates.push_back(s);
  }
  rng.Shuffle(candidates);
  // Each tray keeps a stack shown: playing it reveals the stacks beside it, and so on round the
  // tray. A tray of hidden stacks only would never open.
  std::vector<int> shown(static_cast<std::size_t>(trays), 0);
  for (int s = 0; s < stacks; ++s) shown[static_cast<std::size_t>(s / game::kStacksPerTray)] += 1;
  int hidden = 0;
  for (int s : candidates) {
    if (hidden == spec.mysteryStacks) break;
    int& open = shown[static_cast<std::size_t>(s / game::kStacksPerTray)];
    if (open <= 1) continue;
    open -= 1;
    level.allPlates[static_cast<std::size_t>(s)].isMystery = true;
    ++hidden;
  }
}

// An order in which the bare board can be emptied, a twin pair as one entry: at each step a random
// stack the player could touch. Nothing when the board jams (every stack left out of reach).
std::optional<std::vector<int>> PlanEmptying(const Model& model, Rng& rng) {
  State state = model.Start();
  std::vector<int> order;
  const std::size_t total = model.board().stacks.size();
  std::size_t removed = 0;
  while (removed < total) {
    std::vector<int> reach = model.Tappable(state);
    if (reach.empty()) return std::nullopt;
    const int pick = reach[static_cast<std::size_t>(rng.Below(static_cast<int>(reach.size())))];
    const int twin = model.board().stacks[static_cast<std::size_t>(pick)].twin;
    model.Remove(state, pick);
    order.push_back(pick);
    removed += 1;
    if (twin >= 0 && state.played(twin)) removed += 1;
  }
  return order;
}

// Target colours: each used about as often, never the same twice in a row.
std::vector<game::ColorType> TargetColours(int targets, int colors, Rng& rng) {
  std::vector<game::ColorType> out;
  std::vector<int> used(static_cast<std::size_t>(colors), 0);
  for (int t = 0; t < targets; ++t) {
    std::vector<int> choice;
    int least = 1 << 30;
    for (int c = 0; c < colors; ++c) {
      const auto color = static_cast<game::ColorType>(c + 1);
      if (colors > 1 && !out.empty() && out.back() == color) continue;
      least = std::min(least, used[static_cast<std::size_t>(c)]);
    }
    for (int c = 0; c < colors; ++c) {
      const auto color = static_cast<game::ColorType>(c + 1);
      if (colors > 1 && !out.empty() && out.back() == color) continue;
      if (used[static_cast<std::size_t>(c)] <= least + 1) choice.push_back(c);
    }
    const int c = choice[static_cast<std::size_t>(rng.Below(static_cast<int>(choice.size())))];
    used[static_cast<std::size_t>(c)] += 1;
    out.push_back(static_cast<game::ColorType>(c + 1));
  }
  return out;
}

// Colours the planned order: stack by stack it takes the next target slot of a queue of slots
// that is served in order but with `early` slots swapped forward by up to `window` places, so
// those stacks come before their target and wait in a dock. Each slot carries its plates: the
// slots of one target add up to its plates. A twin pair takes two slots of one target. False when
// the twins cannot be fitted.
bool ColourOrder(const GenerateSpec& spec, const TargetSplit& split, const std::vector<int>& order,
                 const Board& board, game::ProcessedLevelData& level, Rng& rng) {
  const int plates = spec.stackSize * spec.matchQuantity;
  const int lo = PlatesLow(spec), hi = PlatesHigh(spec);
  const int targets = split.targets;
  // Stacks per target: as even as the total allows, then moved about at random within bounds.
  std::vector<int> count(static_cast<std::size_t>(targets), split.stacks / targets);
  for (int t = 0; t < split.stacks % targets; ++t) count[static_cast<std::size_t>(t)] += 1;
  if (split.fewest != split.most) {
    for (int i = 0; i < 2 * targets; ++i) {
      const auto a = static_cast<std::size_t>(rng.Below(targets));
      const auto b = static_cast<std::size_t>(rng.Below(targets));
      if (a != b && count[a] > split.fewest && count[b] < split.most) {
        count[a] -= 1;
        count[b] += 1;
      }
    }
  }
  struct Slot {
    int target;
    int plates;
  };
  std::vector<Slot> slots;
  for (int t = 0; t < targets; ++t) {
    const int k = count[static_cast<std::size_t>(t)];
    std::vector<int> parts(static_cast<std::size_t>(k), lo);
    for (int left = plates - k * lo; left > 0;) {
      const auto i = static_cast<std::size_t>(rng.Below(k));
      if (parts[i] < hi) {
        parts[i] += 1;
        --left;
      }
    }
    for (int p : parts) slots.push_back({t, p});
  }
  for (int i = 0; i < spec.early && slots.size() > 1; ++i) {
    const int p = rng.Below(static_cast<int>(slots.size()) - 1);
    const int q =
        std::min(static_cast<int>(slots.size()) - 1, p + 1 + rng.Below(std::max(1, spec.window)));
    std::swap(slots[static_cast<std::size_t>(p)], slots[static_cast<std::size_t>(q)]);
  }
  const std::vector<game::ColorType> colours = TargetColours(targets, spec.colors, rng);
  level.allTargets.clear();
  for (auto c : colours) level.allTargets.push_back({game::ColorTypeName(c), spec.matchQuantity});
  const auto paint = [&](int stack, const Slot& slot) {
    auto& info = level.allPlates[static_cast<std::size_t>(stack)];
    info.color = colours[static_cast<std::size_t>(slot.target)];
    info.stackSize = slot.plates;
  };
  for (int stack : order) {
    const int twin = board.stacks[static_cast<std::size_t>(stack)].twin;
    std::size_t take = 0;
    if (twin >= 0) {
      // The first target with two slots left.
      std::map<int, int> left;
      for (const Slot& s : slots) left[s.target] += 1;
      take = slots.size();
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (left[slots[i].target] >= 2) {
          take = i;
          break;
        }
      }
      if (take == slots.size()) return false;
    }
    const Slot slot = slots[take];
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(take));
    paint(stack, slot);
    if (twin >= 0) {
      const auto other = std::find_if(slots.begin(), slots.end(),
                                      [&](const Slot& s) { return s.target == slot.target; });
      paint(twin, *other);
      slots.erase(other);
    }
  }
  return slots.empty();
}

// Level 1: the hand points at stack 1, so that stack must serve the first target.
void PutFirstColourInStackOne(game::ProcessedLevelData& level) {
  if (level.allPlates.size() < 2 || level.allTargets.empty()) return;
  const game::ColorType first = game::ParseColorType(level.allTargets.front().color);
  if (level.allPlates[1].color == first) return;
  for (auto& plate : level.allPlates) {
    if (plate.color == first && !plate.isTwin) {
      std::swap(plate.color, level.allPlates[1].color);
      std::swap(plate.stackSize, level.allPlates[1].stackSize);
      return;
    }
  }
}

int Miss(int value, int lo, int hi) {
  if (value < lo) return lo - value;
  if (value > hi) return value - hi;
  return 0;
}

// How far the figures lie outside the request's ranges, summed; 0 inside all of them.
struct Figures {
  int difficulty = 0;
  WinRate greedy;
  WinRate careful;
  bool carefulRated = false;
};

int Distance(const GenerateSpec& spec, const Figures& f) {
  int d = Miss(f.difficulty, spec.minDifficulty, spec.maxDifficulty) +
          Miss(f.greedy.percent(), spec.minGreedyWins, spec.maxGreedyWins);
  if (f.carefulRated) d += Miss(f.careful.percent(), spec.minCarefulWins, spec.maxCarefulWins);
  return d;
}

bool CarefulWanted(const GenerateSpec& spec) {
  return spec.minCarefulWins > 0 || spec.maxCarefulWins < 100;
}

// The gray re-check's reach as a listing problem: every tray of an upper layer must come after
// all the trays it covers, by at most kRecheckedTrays places. Searched depth first, always trying
// first the covering tray whose reach ends soonest, then the tray that lets a cover follow soonest.
class TrayListing {
 public:
  struct Tray {
    glm::vec3 position;
    int layer = 0;
    std::vector<int> covers;     // trays right below whose places it overlaps
    std::vector<int> coveredBy;  // trays right above that overlap its places
  };

  explicit TrayListing(std::vector<Tray> trays)
      : trays_(std::move(trays)), at_(trays_.size(), -1) {}

  std::optional<std::vector<int>> Find() {
    if (Place()) return order_;
    return std::nullopt;
  }
  bool exhausted() const { return budget_ <= 0; }

 private:
  // The last place a tray may take: kRecheckedTrays after the earliest tray it covers.
  int Deadline(int t) const {
    int deadline = 1 << 30;
    for (int c : trays_[static_cast<std::size_t>(t)].covers) {
      if (at_[static_cast<std::size_t>(c)] >= 0)
        deadline = std::min(deadline, at_[static_cast<std::size_t>(c)] + game::kRecheckedTrays);
    }
    return deadline;
  }
  int Unlisted(const std::vector<int>& trays) const {
    int n = 0;
    for (int c : trays) n += at_[static_cast<std::size_t>(c)] < 0 ? 1 : 0;
    return n;
  }

  bool Place() {
    const int next = static_cast<int>(order_.size());
    if (next == static_cast<int>(trays_.size())) return true;
    if (--budget_ <= 0) return false;
    // Every cover under way must still fit what it covers before its deadline.
    for (std::size_t t = 0; t < trays_.size(); ++t) {
      if (at_[t] >= 0) continue;
      const int deadline = Deadline(static_cast<int>(t));
      if (deadline < (1 << 30) && next + Unlisted(trays_[t].covers) > deadline) return false;
    }
    struct Choice {
      int tray;
      int deadline;
      int wait;  // trays the covers above it still wait for, besides it
    };
    std::vector<Choice> choices;
    for (std::size_t t = 0; t < trays_.size(); ++t) {
      if (at_[t] >= 0 || Unlisted(trays_[t].covers) > 0) continue;
      int wait = 0;
      for (int up : trays_[t].coveredBy)
        wait += Unlisted(trays_[static_cast<std::size_t>(up)].covers) - 1;
      choices.push_back({static_cast<int>(t), Deadline(static_cast<int>(t)), wait});
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
      if (a.deadline != b.deadline) return a.deadline < b.deadline;
      return a.wait < b.wait;
    });
    for (const Choice& c : choices) {
      at_[static_cast<std::size_t>(c.tray)] = next;
      order_.push_back(c.tray);
      if (Place()) return true;
      order_.pop_back();
      at_[static_cast<std::size_t>(c.tray)] = -1;
      if (budget_ <= 0) return false;
    }
    return false;
  }

  std::vector<Tray> trays_;
  std::vector<int> at_;
  std::vector<int> order_;
  long budget_ = 200'000;
};

int HiddenLimit(int stacks, int trays, int twins) {
  // Each tray keeps a stack shown; twins are never hidden.
  return std::max(0, stacks - trays - 2 * twins);
}

// One attempt's board coloured and proven on the model, or why it failed.
struct Candidate {
  game::ProcessedLevelData level;
  Figures figures;
  int distance = 1 << 30;
};

}  // namespace

std::vector<game::TrayData> LayOutTrays(const std::vector<LayerSpec>& layers, std::string* why) {
  std::vector<TrayListing::Tray> all;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const LayerSpec& l = layers[k];
    // Column by column, so that among equals the listing runs across the board in order.
    for (int c = 0; c < l.cols; ++c) {
      for (int r = 0; r < l.rows; ++r) {
        const float x = (static_cast<float>(c) - (l.cols - 1) / 2.0f) * kTraySpacing + l.dx;
        const float z = (static_cast<float>(r) - (l.rows - 1) / 2.0f) * kTraySpacing + l.dz;
        TrayListing::Tray tray;
        tray.position = {x, kLayerHeight * static_cast<float>(k), z};
        tray.layer = static_cast<int>(k);
        all.push_back(tray);
      }
    }
  }
  for (std::size_t u = 0; u < all.size(); ++u) {
    for (std::size_t l = 0; l < all.size(); ++l) {
      if (u != l && CoversTray(all[u].position, all[l].position)) {
        all[u].covers.push_back(static_cast<int>(l));
        all[l].coveredBy.push_back(static_cast<int>(u));
      }
    }
  }
  TrayListing listing(all);
  const auto order = listing.Find();
  if (!order) {
    if (why) {
      *why = listing.exhausted()
                 ? "the search for a tray listing the gray re-check reaches gave up"
                 : "no listing of these trays lets the gray re-check reach every covered tray (a "
                   "tray must come at most " +
                       std::to_string(game::kRecheckedTrays) +
                       " places after each tray it covers; a tray over the corners where four "
                       "trays meet, on a grid three trays or more in both directions, cannot)";
    }
    return {};
  }
  std::vector<game::TrayData> out;
  for (int t : *order)
    out.push_back(
        {static_cast<std::int32_t>(out.size()), all[static_cast<std::size_t>(t)].position, false});
  return out;
}

std::optional<GenerateError> SpecProblem(const GenerateSpec& spec) {
  const auto refuse = [](std::string key, std::string reason) {
    return GenerateError{std::move(key), std::move(reason), true};
  };
  if (spec.layers.empty()) return refuse("layers", "no layer of trays");
  if (spec.layers.size() > 3)
    return refuse("layers", std::to_string(spec.layers.size()) +
                                " layers: the gray check reaches one layer up, and the board is "
                                "made for at most three");
  std::string why;
  const auto trays = LayOutTrays(spec.layers, &why);
  if (trays.empty()) return refuse("layers", why);
  const int plates = spec.stackSize * spec.matchQuantity;
  if (plates > 24)
    return refuse("matchQuantity", "stackSize x matchQuantity is " + std::to_string(plates) +
                                       ", above the rack's 24 slots");
  const int lo = PlatesLow(spec), hi = PlatesHigh(spec);
  if ((spec.minPlates > 0) != (spec.maxPlates > 0) || lo > hi || lo < 1 || hi > 6)
    return refuse("plates", "plates per stack must be a range within 1 to 6, found " +
                                std::to_string(lo) + " to " + std::to_string(hi));
  const auto split = SplitStacks(spec, Places(spec));
  if (!split)
    return refuse("plates", "no number of stacks of " + std::to_string(lo) + " to " +
                                std::to_string(hi) + " plates adds up to a target's " +
                                std::to_string(plates) + " plates on these trays");
  const int stacks = split->stacks;
  const int trayCount = static_cast<int>(trays.size());
  if (spec.colors > split->targets)
    return refuse("colors", std::to_string(spec.colors) +
                                " colours need at least as many targets; " + "this board of " +
                                std::to_string(stacks) + " stacks has " +
                                std::to_string(split->targets));
  if (spec.twins > 0 && split->most < 2)
    return refuse("twins",
                  "a twin pair fills two places of one target, and a target here takes "
                  "one stack");
  if (2 * spec.twins > stacks / 2)
    return refuse("twins", std::to_string(spec.twins) + " pairs take " +
                               std::to_string(2 * spec.twins) + " stacks; this board of " +
                               std::to_string(stacks) + " stacks takes at most " +
                               std::to_string(stacks / 4) + " pairs (half its stacks)");
  const int hidden =
      HiddenLimit(stacks, (stacks + game::kStacksPerTray - 1) / game::kStacksPerTray, spec.twins);
  if (spec.mysteryStacks > hidden)
    return refuse(
        "mysteryStacks",
        std::to_string(spec.mysteryStacks) + " asked; this board of " + std::to_string(stacks) +
            " stacks in " + std::to_string(trayCount) + " trays" +
            (spec.twins > 0 ? " with " + std::to_string(spec.twins) + " twin pairs" : "") +
            " hides at most " + std::to_string(hidden) +
            " (each tray keeps one stack shown to reveal the others; twins are never hidden)");
  const int closable = trayCount <= game::kStacksPerTray ? 0 : trayCount - 1;
  if (spec.mysteryTrays > closable)
    return refuse("mysteryTrays",
                  std::to_string(spec.mysteryTrays) + " asked; this board of " +
                      std::to_string(trayCount) + " trays closes at most " +
                      std::to_string(closable) +
                      (trayCount <= game::kStacksPerTray
                           ? " (a board of four trays or fewer has none)"
                           : " (a lid opens only when a tray next to it is emptied)"));
  const int docks = UnlockedDocksFor(spec.levelNumber);
  if (spec.docksNeeded > docks)
    return refuse("docksNeeded", std::to_string(spec.docksNeeded) + " docks needed, but level " +
                                     std::to_string(spec.levelNumber) + " has " +
                                     std::to_string(docks));
  return std::nullopt;
}

std::optional<GeneratedLevel> GenerateLevel(const GenerateSpec& spec, std::string* why) {
  GenerateError error;
  auto made = GenerateLevel(spec, &error);
  if (!made && why) *why = error.key.empty() ? error.reason : error.key + ": " + error.reason;
  return made;
}

std::optional<GeneratedLevel> GenerateLevel(const GenerateSpec& spec, GenerateError* error) {
  if (auto problem = SpecProblem(spec)) {
    if (error) *error = *problem;
    return std::nullopt;
  }
  const std::vector<game::TrayData> trays = LayOutTrays(spec.layers);
  const TargetSplit split = *SplitStacks(spec, Places(spec));
  const int docks = UnlockedDocksFor(spec.levelNumber);
  std::string lastWhy = "no attempt was made";

  // The board's figures, or why it is not a level: needs its docks (and at least docksNeeded of
  // them), is won with them on the model; the careful player rates it only when asked for, or
  // when `always`.
  const auto judge = [&](const game::ProcessedLevelData& level, bool always,
                         int beat) -> std::optional<Candidate> {
    const Model model(Board::FromLevel(level, docks));
    const auto unwinnableWith = [&](int fewer) {
      SolveOptions options;
      options.maxStates = 40'000;
      if (fewer == 0) {
        options.allowDocks = false;
        return Solve(model, options).verdict;
      }
      const Model smaller(Board::FromLevel(level, fewer));
      return Solve(smaller, options).verdict;
    };
    if (spec.needDocks) {
      const Solution::Verdict verdict = unwinnableWith(0);
      if (verdict != Solution::Verdict::NoWin) {
        lastWhy = verdict == Solution::Verdict::Won
                      ? "the board can be won without the docks"
                      : "the search could not show that the board needs the docks";
        return std::nullopt;
      }
    }
    Candidate c;
    c.level = level;
    c.figures.greedy = RateGreedy(model, spec.playouts);
    c.figures.difficulty = c.figures.greedy.unservedPercent();
    if (!always && beat >= 0 && Distance(spec, c.figures) >= beat) {
      lastWhy = "its figures are no closer to the ranges";
      return std::nullopt;
    }
    SolveOptions first;
    first.maxStates = 60'000;
    if (!Solve(model, first).won()) {
      lastWhy = "the search found no win with the docks";
      return std::nullopt;
    }
    if (spec.docksNeeded > 1 && unwinnableWith(spec.docksNeeded - 1) != Solution::Verdict::NoWin) {
      lastWhy =
          "the board can be won with fewer than " + std::to_string(spec.docksNeeded) + " docks";
      return std::nullopt;
    }
    if (always) {
      c.figures.careful = RateCareful(model, kCarefulPlays);
      c.figures.carefulRated = true;
    } else if (CarefulWanted(spec)) {
      // Cut short once the rate is sure to miss; the figure is then the nearest it could reach.
      c.figures.careful =
          RateCarefulWithin(model, spec.minCarefulWins, spec.maxCarefulWins, kCarefulPlays).rate;
      c.figures.carefulRated = true;
    }
    c.distance = Distance(spec, c.figures);
    if (!always && beat >= 0 && c.distance >= beat) {
      lastWhy = "its figures are no closer to the ranges";
      return std::nullopt;
    }
    return c;
  };

  std::optional<Candidate> best;
  int used = 0;
  for (int attempt = 0; attempt < spec.attempts; ++attempt) {
    Rng rng{spec.seed * 7919ull + static_cast<std::uint64_t>(attempt)};
    game::ProcessedLevelData level = Skeleton(spec, trays, split);
    PlaceSpecials(spec, level, rng);
    const game::LevelCheckResult layout = game::CheckLevel(level, BundledPalette());
    if (!layout.warnings.empty()) {
      lastWhy = "the layout draws a warning: " + layout.warnings.front().Text();
      continue;
    }
    const Model bare(Board::FromLevel(level, docks));
    auto order = PlanEmptying(bare, rng);
    if (!order) {
      lastWhy = "the board cannot be emptied (mystery trays or covers jam it)";
      continue;
    }
    if (!ColourOrder(spec, split, *order, bare.board(), level, rng)) {
      lastWhy = "the twin pairs do not fit the targets";
      continue;
    }
    if (spec.tutorial) PutFirstColourInStackOne(level);
    auto c = judge(level, false, best ? best->distance : -1);
    if (!c) continue;
    best = std::move(c);
    used = attempt;
    if (best->distance == 0) break;
  }
  if (!best) {
    if (error) *error = GenerateError{"", lastWhy, false};
    return std::nullopt;
  }
  // The closest attempt, climbed: two stacks of different colours (twins aside) swap colour and
  // plates, which keeps every colour's plates and the layout, while that brings the figures
  // nearer the ranges.
  int climbed = 0;
  Rng climb{spec.seed * 104729ull + 17};
  for (int step = 0; step < spec.climb && best->distance > 0; ++step) {
    game::ProcessedLevelData level = best->level;
    const int n = static_cast<int>(level.allPlates.size());
    const auto a = static_cast<std::size_t>(climb.Below(n));
    const auto b = static_cast<std::size_t>(climb.Below(n));
    auto& pa = level.allPlates[a];
    auto& pb = level.allPlates[b];
    if (pa.isTwin || pb.isTwin || pa.color == pb.color) continue;
    if (spec.tutorial && (a == 1 || b == 1)) continue;
    std::swap(pa.color, pb.color);
    std::swap(pa.stackSize, pb.stackSize);
    auto c = judge(level, false, best->distance);
    if (!c) continue;
    best = std::move(c);
    ++climbed;
  }
  if (best->distance > 0) {
    if (error) {
      std::string key, reached;
      const Figures& f = best->figures;
      if (Miss(f.difficulty, spec.minDifficulty, spec.maxDifficulty) > 0) {
        key = "difficulty";
        reached = "difficulty " + std::to_string(f.difficulty) + " (wanted " +
                  std::to_string(spec.minDifficulty) + "-" + std::to_string(spec.maxDifficulty) +
                  ")";
      }
      if (Miss(f.greedy.percent(), spec.minGreedyWins, spec.maxGreedyWins) > 0) {
        key = key.empty() ? "greedyWins" : key;
        reached += std::string(reached.empty() ? "" : ", ") + "greedy player wins " +
                   std::to_string(f.greedy.percent()) + " % (wanted " +
                   std::to_string(spec.minGreedyWins) + "-" + std::to_string(spec.maxGreedyWins) +
                   ")";
      }
      if (f.carefulRated &&
          Miss(f.careful.percent(), spec.minCarefulWins, spec.maxCarefulWins) > 0) {
        key = key.empty() ? "carefulWins" : key;
        reached += std::string(reached.empty() ? "" : ", ") + "careful player wins " +
                   std::to_string(f.careful.percent()) + " % (wanted " +
                   std::to_string(spec.minCarefulWins) + "-" + std::to_string(spec.maxCarefulWins) +
                   ")";
      }
      *error = GenerateError{key,
                             "missed: the closest level of " + std::to_string(spec.attempts) +
                                 " attempts and " + std::to_string(spec.climb) +
                                 " colour swaps reached " + reached,
                             false};
    }
    return std::nullopt;
  }
  // The kept board in full: the careful player's rate, the fewest docks that win it, and the proof
  // on the game.
  auto full = judge(best->level, true, -1);
  if (!full) {
    if (error) *error = GenerateError{"", lastWhy, false};
    return std::nullopt;
  }
  GeneratedLevel made;
  made.level = full->level;
  made.greedy = full->figures.greedy;
  made.careful = full->figures.careful;
  made.attempt = used;
  made.climbed = climbed;
  made.text = game::WriteProcessedLevelData(made.level);
  ProofOptions options;
  options.playouts = spec.playouts;
  options.solve.maxStates = 60'000;
  made.proof = ProveLevel(spec.name + ".json", made.text, spec.levelNumber, 0, options);
  if (!made.proof.proven() || !made.proof.warnings.empty()) {
    std::string reason = !made.proof.warnings.empty()
                             ? "the layout draws a warning: " + made.proof.warnings.front()
                         : !made.proof.problems.empty() ? made.proof.problems.front()
                         : made.proof.solution.won()    ? "the replay on the game disagrees"
                                                        : "the solver found no win";
    if (made.proof.replayed && !made.proof.replay.disagreements.empty())
      reason += ": " + made.proof.replay.disagreements.front();
    if (error) *error = GenerateError{"", reason, false};
    return std::nullopt;
  }
  made.docksNeeded = docks;
  for (int fewer = 1; fewer < docks; ++fewer) {
    SolveOptions options;
    options.maxStates = 60'000;
    if (Solve(Model(Board::FromLevel(made.level, fewer)), options).won()) {
      made.docksNeeded = fewer;
      break;
    }
  }
  return made;
}

}  // namespace tools
