/*
 * Turns recipe text into one generator spec per level, or throws a RecipeError that names the key
 * path at fault. ReadRecipe parses the JSON, reads the defaults into a spec, then gives each level
 * a copy of that spec and lets the level's own keys overwrite it. Reader does the checking: it
 * tests a value's type and range before storing it and extends the path as it goes down into
 * objects and lists. The first error ends the reading, so no partial list is returned.
 */
#include "tools/Recipe.h"

#include "engine/storage/JsonValue.h"

namespace tools {
namespace {

using Json = engine::Json;

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Produces messages such as "recipe.json: levels[2].colors: 12 is outside 1 to 10". Since it
  // never returns, code after a failed check can rely on the check having held.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw RecipeError(file_ + ": " + path + ": " + what);
  }

  int Int(const Json& j, const std::string& path, int lo, int hi) const {
    if (!j.is_number_integer()) Fail(path, "expected a whole number, found " + j.dump());
    // Read wide and narrowed only after the range check, so 5000000000 is reported as out of range
    // instead of being cut down to some other int.
    const long long v = j.get<long long>();
    if (v < lo || v > hi)
      Fail(path,
           std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
  }

  bool Bool(const Json& j, const std::string& path) const {
    if (!j.is_boolean()) Fail(path, "expected true or false, found " + j.dump());
    return j.get<bool>();
  }

  // Writes only the keys that are present, so the rest of `spec` keeps what the caller put there.
  // With a null `file`, as for the defaults, the key "file" falls through to the unknown-key
  // error.
  void Apply(const Json& object, const std::string& path, GenerateSpec& spec, int* file) const {
    if (!object.is_object()) Fail(path, "expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string key = it.key();
      const std::string at = path + "." + key;
      const Json& v = it.value();
      if (key == "file" && file) {
        *file = Int(v, at, 1, 100000);
      } else if (key == "name") {
        if (!v.is_string() || v.get<std::string>().empty()) Fail(at, "expected a level name");
        spec.name = v.get<std::string>();
      } else if (key == "layers") {
        // A level's list replaces the one from the defaults as a whole; layers are not merged one
        // by one.
        spec.layers = Layers(v, at);
      } else if (key == "colors") {
        spec.colors = Int(v, at, 1, 10);
      } else if (key == "stackSize") {
        spec.stackSize = Int(v, at, 1, 24);
      } else if (key == "matchQuantity") {
        spec.matchQuantity = Int(v, at, 1, 24);
      } else if (key == "mysteryStacks") {
        spec.mysteryStacks = Int(v, at, 0, 1000);
      } else if (key == "mysteryTrays") {
        spec.mysteryTrays = Int(v, at, 0, 1000);
      } else if (key == "twins") {
        spec.twins = Int(v, at, 0, 1000);
      } else if (key == "early") {
        spec.early = Int(v, at, 0, 1000);
      } else if (key == "window") {
        spec.window = Int(v, at, 1, 1000);
      } else if (key == "seed") {
        spec.seed = static_cast<std::uint64_t>(Int(v, at, 0, 1 << 30));
      } else if (key == "attempts") {
        spec.attempts = Int(v, at, 1, 10000);
      } else if (key == "playouts") {
        spec.playouts = Int(v, at, 1, 100000);
      } else if (key == "needDocks") {
        spec.needDocks = Bool(v, at);
      } else if (key == "tutorial") {
        spec.tutorial = Bool(v, at);
      } else if (key == "difficulty") {
        Range(v, at, 0, 100, spec.minDifficulty, spec.maxDifficulty);
      } else if (key == "greedyWins") {
        Range(v, at, 0, 100, spec.minGreedyWins, spec.maxGreedyWins);
      } else if (key == "carefulWins") {
        Range(v, at, 0, 100, spec.minCarefulWins, spec.maxCarefulWins);
      } else if (key == "plates") {
        Range(v, at, 1, 6, spec.minPlates, spec.maxPlates);
      } else if (key == "docksNeeded") {
        spec.docksNeeded = Int(v, at, 0, 5);
      } else if (key == "climb") {
        spec.climb = Int(v, at, 0, 10000);
      } else {
        Fail(at, "not a recipe key");
      }
    }
    // Checked after the loop because the keys come in any order and one of them may come from the
    // defaults: a default stackSize of 6 with a level's matchQuantity of 5 makes 30 and fails.
    // Both are at most 24 by now, so the product can't overflow.
    if (spec.stackSize * spec.matchQuantity > 24)
      Fail(path, "stackSize x matchQuantity is above the rack's 24 slots");
  }

  // The low end just read becomes the lower bound for the high end, so [40, 30] fails at [1] with
  // "30 is outside 40 to 100", while [40, 40] passes.
  void Range(const Json& v, const std::string& at, int lo, int hi, int& low, int& high) const {
    if (!v.is_array() || v.size() != 2) Fail(at, "expected [lowest, highest]");
    low = Int(v[0], at + "[0]", lo, hi);
    high = Int(v[1], at + "[1]", low, hi);
  }

  std::vector<LayerSpec> Layers(const Json& j, const std::string& path) const {
    if (!j.is_array() || j.empty()) Fail(path, "expected a list of layers, bottom first");
    std::vector<LayerSpec> layers;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string at = path + "[" + std::to_string(i) + "]";
      const Json& l = j[i];
      if (!l.is_array() || (l.size() != 2 && l.size() != 4))
        Fail(at, "expected [cols, rows] or [cols, rows, dx, dz]");
      LayerSpec layer;
      layer.cols = Int(l[0], at + "[0]", 1, 64);
      layer.rows = Int(l[1], at + "[1]", 1, 64);
      // The short form leaves dx and dz at LayerSpec's own initial values.
      if (l.size() == 4) {
        if (!l[2].is_number() || !l[3].is_number()) Fail(at, "dx and dz must be numbers");
        layer.dx = l[2].get<float>();
        layer.dz = l[3].get<float>();
      }
      layers.push_back(layer);
    }
    return layers;
  }

 private:
  std::string file_;
};

}  // namespace

std::vector<RecipeEntry> ReadRecipe(const std::string& fileName, const std::string& text) {
  Reader reader(fileName);
  Json root;
  // A syntax error is rethrown as RecipeError, so callers handle bad syntax and bad values the
  // same way.
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw RecipeError(fileName + ": not JSON: " + error.what());
  }
  if (!root.is_object())
    reader.Fail("(top)", "expected an object with \"defaults\" and \"levels\"");
  // "comment" is accepted at the top level only, and its value is never read.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "defaults" && it.key() != "levels" && it.key() != "comment")
      reader.Fail(it.key(), "not a recipe key");
  }
  GenerateSpec defaults;
  if (root.contains("defaults")) reader.Apply(root["defaults"], "defaults", defaults, nullptr);
  if (!root.contains("levels") || !root["levels"].is_array() || root["levels"].empty())
    reader.Fail("levels", "expected a list of levels");
  std::vector<RecipeEntry> entries;
  const Json& levels = root["levels"];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string at = "levels[" + std::to_string(i) + "]";
    RecipeEntry entry;
    entry.spec = defaults;
    // Set after copying the defaults and before applying the level, so the position ("1" for the
    // first entry) replaces a name from the defaults but gives way to the level's own.
    entry.spec.name = std::to_string(i + 1);
    reader.Apply(levels[i], at, entry.spec, &entry.file);
    // A missing "file" leaves the initial 0 and fails here too. A third entry that says 4 is
    // reported at levels[2].file as expected 3.
    if (entry.file != static_cast<int>(i) + 1)
      reader.Fail(at + ".file",
                  "expected " + std::to_string(i + 1) + ": files run 1, 2, 3... in order");
    entry.spec.levelNumber = entry.file;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace tools
