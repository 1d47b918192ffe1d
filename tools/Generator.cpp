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

game::ProcessedLevelData Skeleton(const GenerateSpec& spec) {
  game::ProcessedLevelData level;
  level.levelNumber = spec.name;
  level.stackSize = spec.stackSize;
  level.matchQuantity = spec.matchQuantity;
  level.allTrays = LayOutTrays(spec.layers);
  level.boxSize = static_cast<int>(level.allTrays.size());
  const int m = std::max(1, spec.matchQuantity);
  int stacks = static_cast<int>(level.allTrays.size()) * game::kStacksPerTray;
  while (stacks > 0 && stacks % m != 0) --stacks;
  level.allPlates.assign(static_cast<std::size_t>(stacks),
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
  for (int i = 0; i < spec.mysteryStacks && i < static_cast<int>(candidates.size()); ++i)
    level.allPlates[static_cast<std::size_t>(candidates[static_cast<std::size_t>(i)])].isMystery =
        true;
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
// those stacks come before their target and wait in a dock. A twin pair takes two slots of one
// target. False when the twins cannot be fitted.
bool ColourOrder(const GenerateSpec& spec, const std::vector<int>& order, const Board& board,
                 game::ProcessedLevelData& level, Rng& rng) {
  const int m = spec.matchQuantity;
  const int targets = static_cast<int>(level.allPlates.size()) / m;
  std::vector<int> slots;
  for (int t = 0; t < targets; ++t) slots.insert(slots.end(), static_cast<std::size_t>(m), t);
  for (int i = 0; i < spec.early && slots.size() > 1; ++i) {
    const int p = rng.Below(static_cast<int>(slots.size()) - 1);
    const int q =
        std::min(static_cast<int>(slots.size()) - 1, p + 1 + rng.Below(std::max(1, spec.window)));
    std::swap(slots[static_cast<std::size_t>(p)], slots[static_cast<std::size_t>(q)]);
  }
  const std::vector<game::ColorType> colours = TargetColours(targets, spec.colors, rng);
  level.allTargets.clear();
  for (auto c : colours) level.allTargets.push_back({game::ColorTypeName(c), m});
  for (int stack : order) {
    const int twin = board.stacks[static_cast<std::size_t>(stack)].twin;
    std::size_t take = 0;
    if (twin >= 0) {
      // The first target with two slots left.
      std::map<int, int> left;
      for (int s : slots) left[s] += 1;
      take = slots.size();
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (left[slots[i]] >= 2) {
          take = i;
          break;
        }
      }
      if (take == slots.size()) return false;
    }
    const int target = slots[take];
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(take));
    level.allPlates[static_cast<std::size_t>(stack)].color =
        colours[static_cast<std::size_t>(target)];
    if (twin >= 0) {
      slots.erase(std::find(slots.begin(), slots.end(), target));
      level.allPlates[static_cast<std::size_t>(twin)].color =
          colours[static_cast<std::size_t>(target)];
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
      return;
    }
  }
}

int Distance(const GenerateSpec& spec, int figure) {
  if (figure < spec.minDifficulty) return spec.minDifficulty - figure;
  if (figure > spec.maxDifficulty) return figure - spec.maxDifficulty;
  return 0;
}

}  // namespace

std::vector<game::TrayData> LayOutTrays(const std::vector<LayerSpec>& layers) {
  struct Placed {
    glm::vec3 position;
    int layer;
  };
  std::vector<Placed> all;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const LayerSpec& l = layers[k];
    for (int c = 0; c < l.cols; ++c) {
      for (int r = 0; r < l.rows; ++r) {
        const float x = (static_cast<float>(c) - (l.cols - 1) / 2.0f) * kTraySpacing + l.dx;
        const float z = (static_cast<float>(r) - (l.rows - 1) / 2.0f) * kTraySpacing + l.dz;
        all.push_back({{x, kLayerHeight * static_cast<float>(k), z}, static_cast<int>(k)});
      }
    }
  }
  // Bottom layer in column order; after each tray, every tray above whose covered trays are all
  // listed, so that covers follow what they cover closely.
  std::vector<bool> listed(all.size(), false);
  std::vector<game::TrayData> out;
  const auto place = [&](std::size_t i) {
    listed[i] = true;
    out.push_back({static_cast<std::int32_t>(out.size()), all[i].position, false});
  };
  std::function<void()> releaseCovers = [&] {
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t u = 0; u < all.size(); ++u) {
        if (listed[u] || all[u].layer == 0) continue;
        bool ready = true;
        for (std::size_t l = 0; l < all.size() && ready; ++l) {
          if (!listed[l] && CoversTray(all[u].position, all[l].position)) ready = false;
        }
        if (ready) {
          place(u);
          grew = true;
        }
      }
    }
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].layer != 0) continue;
    place(i);
    releaseCovers();
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!listed[i]) place(i);
  }
  return out;
}

std::optional<GeneratedLevel> GenerateLevel(const GenerateSpec& spec, std::string* why) {
  std::optional<GeneratedLevel> best;
  int bestDistance = 1 << 30;
  std::string lastWhy = "no attempt was made";
  const int docks = UnlockedDocksFor(spec.levelNumber);
  for (int attempt = 0; attempt < spec.attempts; ++attempt) {
    Rng rng{spec.seed * 7919ull + static_cast<std::uint64_t>(attempt)};
    game::ProcessedLevelData level = Skeleton(spec);
    if (level.allPlates.empty()) {
      lastWhy = "the layers hold no stack";
      break;
    }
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
    if (!ColourOrder(spec, *order, bare.board(), level, rng)) {
      lastWhy = "the twin pairs do not fit the targets";
      continue;
    }
    if (spec.tutorial) PutFirstColourInStackOne(level);
    const Model model(Board::FromLevel(level, docks));
    if (spec.needDocks) {
      SolveOptions straight;
      straight.allowDocks = false;
      straight.maxStates = 40'000;
      const Solution::Verdict verdict = Solve(model, straight).verdict;
      if (verdict != Solution::Verdict::NoWin) {
        lastWhy = verdict == Solution::Verdict::Won
                      ? "the board can be won without the docks"
                      : "the search could not show that the board needs the docks";
        continue;
      }
    }
    const Difficulty quick = RateDifficulty(model, spec.playouts);
    SolveOptions first;
    first.maxStates = 60'000;
    if (!Solve(model, first).won()) {
      lastWhy = "the search found no win with the docks";
      continue;
    }
    const int distance = Distance(spec, quick.figure);
    if (best && distance >= bestDistance) {
      lastWhy = "difficulty " + std::to_string(quick.figure) + " is no closer to the range";
      continue;
    }
    const std::string text = game::WriteProcessedLevelData(level);
    ProofOptions options;
    options.playouts = spec.playouts;
    // A board the search cannot win quickly is drawn again rather than searched for long.
    options.solve.maxStates = 60'000;
    LevelProof proof = ProveLevel(spec.name + ".json", text, spec.levelNumber, 0, options);
    if (proof.problems.empty() && !proof.warnings.empty()) {
      lastWhy = "the layout draws a warning: " + proof.warnings.front();
      continue;
    }
    if (!proof.proven()) {
      lastWhy = proof.problems.empty() ? (proof.solution.won() ? "the replay on the game disagrees"
                                                               : "the solver found no win")
                                       : proof.problems.front();
      if (proof.replayed && !proof.replay.disagreements.empty())
        lastWhy += ": " + proof.replay.disagreements.front();
      continue;
    }
    best = GeneratedLevel{level, text, proof, attempt};
    bestDistance = distance;
    if (distance == 0) break;
  }
  if (!best && why) *why = lastWhy;
  return best;
}

}  // namespace tools
