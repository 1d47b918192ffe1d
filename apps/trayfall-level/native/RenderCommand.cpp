// trayfall-level render: a level drawn as the game shows it at its start, on an offscreen GL
// context with the game's own two passes, at a portrait phone's shape; or every level given as
// a thumbnail on one contact sheet, each under its name.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "apps/trayfall-level/Commands.h"
#include "apps/trayfall-level/Progress.h"
#include "apps/trayfall-level/native/PngFile.h"
#include "engine/core/Log.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFiles.h"
#include "game/scene/GameContent.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DeviceLanguage.h"
#include "platform/gl/GlPasses.h"
#include "platform/gl/native/OffscreenContext.h"
#include "platform/headless/HeadlessGame.h"
#include "tools/GameAtLevel.h"
#include "tools/LevelJob.h"

namespace level_tool {
namespace {

const char* const kRenderUsage =
    "usage: trayfall-level render FILE -o FILE.png [--width N] [--level N]\n"
    "       trayfall-level render --sheet FILE.png [--width N] [--columns N] FILE...\n"
    "\n"
    "Draws a level as the game shows it when the level starts, once the board has come to rest,\n"
    "on a portrait phone screen (390 x 844 in shape): the board framed by the game itself, the\n"
    "targets' racks, the docks and the interface, in English. The stored progress stands at the\n"
    "level with the tutorial's steps done and every mechanic already introduced; a hard level's\n"
    "panel is closed by its play control, as the player does. The game's own renderer draws it\n"
    "offscreen (software GL where there is no GPU). With --sheet, every FILE becomes a\n"
    "thumbnail on one picture, in the order given, each under the level's name (a hard level's\n"
    "in red).\n"
    "\n"
    "options:\n"
    "  -o, --out FILE.png  the picture of the one level FILE\n"
    "  --sheet FILE.png    the contact sheet of every FILE\n"
    "  --width N           the picture's (or each thumbnail's) width in pixels, 64 to 2160\n"
    "                      (default 540, 120 on a sheet); the height follows the phone's shape\n"
    "  --columns N         thumbnails per row of the sheet, 1 to 100 (default 15)\n"
    "  --level N           the level number it is played as, which fixes the docks (default: the\n"
    "                      number in the file's name, else 1; on a sheet always the file's)\n"
    "  --help, -h          this text\n"
    "\n"
    "exit status: 0 the picture was written, 1 a level is unsound or no picture could be made,\n"
    "2 usage error\n";

// The phone the picture stands for: CSS pixels of a common portrait screen.
constexpr int kPhoneWidth = 390;
constexpr int kPhoneHeight = 844;
constexpr int kSamples = 4;

// Once parsed, exactly one of out and sheet is set, and it selects the kind of picture. Width 0
// stands for "not given" until the parser puts in the default; level 0 stays and means that the
// file's own number is used.
struct RenderArgs {
  std::string out;
  std::string sheet;
  int width = 0;
  int columns = 15;
  int level = 0;
  std::vector<std::string> files;
};

// Keeps the phone's shape, rounded to the nearest pixel: width 540 gives 1168.6, so 1169, and
// width 120 gives 260. The product is taken in double so that the fraction survives until the
// rounding.
int HeightFor(int width) {
  return static_cast<int>(std::lround(static_cast<double>(width) * kPhoneHeight / kPhoneWidth));
}

// Returns kOk, or a usage status with the message already printed. Rules that join several options
// are checked after the loop, when all of them are known, so their order on the command line is
// free.
int ParseRenderArgs(const std::vector<std::string>& raw, RenderArgs& args) {
  platform::CommandLine a(raw);
  bool optionsDone = false;
  // Saves repeating the usage text. When it returns false the error has been printed, so the
  // branches below just return kUsage.
  const auto number = [](const std::string& option, const std::string& v, long long lo,
                         long long hi, int& into) {
    return WholeNumberOption(option, v, lo, hi, into, kRenderUsage);
  };
  while (!a.done()) {
    const std::string arg = a.current();
    bool missing = false;
    if (optionsDone || arg.empty() || arg[0] != '-') {
      args.files.push_back(arg);
      a.Skip();
    } else if (arg == "--") {
      optionsDone = true;
      a.Skip();
    } else if (auto v = a.Value("-o", missing)) {
      args.out = *v;
    } else if (auto v = a.Value("--out", missing)) {
      args.out = *v;
    } else if (auto v = a.Value("--sheet", missing)) {
      args.sheet = *v;
    } else if (auto v = a.Value("--width", missing)) {
      if (!number("--width", *v, 64, 2160, args.width)) return kUsage;
    } else if (auto v = a.Value("--columns", missing)) {
      if (!number("--columns", *v, 1, 100, args.columns)) return kUsage;
    } else if (auto v = a.Value("--level", missing)) {
      if (!number("--level", *v, 1, 100000, args.level)) return kUsage;
    } else if (missing) {
      // Comes after the attempts to read a value, because missing is set by them, and before the
      // unknown option case, which would otherwise take a known option that lacks its value.
      return UsageError(arg + " needs a value", kRenderUsage);
    } else {
      return UsageError("unknown option " + arg, kRenderUsage);
    }
  }
  if (args.files.empty()) return UsageError("render needs a level file", kRenderUsage);
  // The two being equal means either that neither was given or that both were, and both cases are
  // refused.
  if (args.out.empty() == args.sheet.empty())
    return UsageError("render needs either -o FILE.png or --sheet FILE.png", kRenderUsage);
  if (!args.out.empty() && args.files.size() != 1)
    return UsageError("-o draws one level file; use --sheet FILE.png for several", kRenderUsage);
  if (!args.sheet.empty() && args.level != 0)
    return UsageError("--level: a sheet plays each file at its own number", kRenderUsage);
  // The default depends on whether a sheet is drawn, so it can be chosen only now. A typed width
  // is at least 64, so 0 can only mean that none was given.
  if (args.width == 0) args.width = args.sheet.empty() ? 540 : 120;
  return kOk;
}

// Draws levels, one after another, on one offscreen context of one size.
class LevelPainter {
 public:
  // The size is fixed for the painter's lifetime: the context, the game's screen and the drawing
  // all use it. LoadPalette and Init must both succeed before Paint is called.
  LevelPainter(int width, int height) : width_(width), height_(height) {}

  // The context comes first because the passes create their GL objects in it. On failure the step
  // that failed leaves its reason in error.
  bool Init(std::string* error) {
    if (!context_.Init(width_, height_, kSamples, error)) return false;
    return passes_.Init(error);
  }

  // The level in `text` played as `levelNumber`, at rest after its start, as RGBA (top row
  // first). False with *error when the file is unsound or the game builds nothing from it.
  bool Paint(const std::string& file, const std::string& text, int levelNumber,
             std::vector<std::uint8_t>* rgba, std::string* name, std::string* error) {
    // The check runs before any game is built, so an unsound file ends with a message. Only the
    // first problem is quoted, and the others are counted.
    const game::LevelCheckResult check = game::CheckLevelFile({file, text}, palette_);
    if (!check.sound()) {
      *error = file + ": " + check.problems.front().Text();
      if (check.problems.size() > 1)
        *error += " (and " + std::to_string(check.problems.size() - 1) + " more; see check)";
      return false;
    }
    *name = game::ReadProcessedLevelData({file, text}).levelNumber;
    // Keeps the game's log lines out of the tool's own messages and its progress line. Nothing
    // here turns them on again.
    engine::Log::SetStderrEnabled(false);
    // A new store for each call, so on a sheet no level sees progress left by the one before. It
    // is declared before the game, which holds a pointer to it, and is therefore destroyed after
    // the game.
    engine::MemoryKeyValueStore store;
    tools::StartAtLevel(store, levelNumber, /*mechanicsUnlocked=*/true);
    platform::HeadlessOptions options;
    options.store = &store;
    options.screenWidth = width_;
    options.screenHeight = height_;
    platform::HeadlessGame game(tools::ContentAtLevel(text, levelNumber), options);
    game.Start();
    game.runner().Settle();
    // A hard level opens behind its own panel; the picture is of the board the player then
    // faces, so the panel's play control is taken as a player would.
    if (engine::GameObject* play = game.scene().Find("PlayButton")) {
      // A level without this button, or whose button takes no click, goes on as it is. After a
      // click the scene has to settle again, or the picture would catch the panel on its way out.
      if (auto* button = play->GetComponent<engine::Button>(); button && button->IsInteractable()) {
        button->Click();
        game.runner().Settle();
      }
    }
    // Asked only after settling, when the start has run its course. Without stacks there would be
    // only an empty scene to draw.
    if (game.runner().stacks().size() == 0) {
      *error = file + ": the game built no level from it";
      return false;
    }
    // The offscreen target has to be bound before the passes draw, and the pixels are read only
    // after that.
    context_.Bind();
    passes_.Draw(game.scene(), width_, height_);
    *rgba = context_.ReadPixels();
    return true;
  }

  // The sound check in Paint uses this palette, so it has to be loaded first. A missing file and
  // malformed JSON both end as false with a message.
  bool LoadPalette(std::string* error) {
    const std::string path = game::GameContentPaths::Bundled().paletteFile;
    auto text = game::ReadTextFile(path);
    if (!text) {
      *error = path + ": cannot be read";
      return false;
    }
    try {
      palette_ = game::AllColors::Load({path, *text});
    } catch (const engine::JsonReadError& e) {
      *error = e.what();
      return false;
    }
    return true;
  }

 private:
  int width_, height_;
  platform::gl::OffscreenContext context_;  // outlives the passes: declared first
  platform::GlPasses passes_;
  game::AllColors palette_;
};

// Text on an RGB picture from the interface's signed-distance glyphs, so the sheet's labels are
// in the game's own font at any size.
class Lettering {
 public:
  // Must succeed before Width or Draw, since both divide by the atlas's pixel height. The atlas is
  // moved in, not copied.
  bool Load(std::string* error) {
    std::string why;
    auto atlas = engine::draw::GlyphAtlas::Load(platform::gl::UiRenderer::DefaultAtlasPath(), why);
    if (!atlas) {
      *error = why;
      return false;
    }
    atlas_ = std::move(*atlas);
    return true;
  }

  // Adds up the scaled advances just as Draw moves its pen, and skips the same missing characters,
  // so text centred by this width ends up centred. If the atlas were 32 pixels high, text at 16
  // would halve each advance.
  float Width(const std::string& text, float pixelHeight) const {
    const float scale = pixelHeight / atlas_.pixelHeight;
    float pen = 0.0f;
    for (char c : text) {
      if (const auto* g = atlas_.Find(static_cast<unsigned char>(c))) pen += g->advance * scale;
    }
    return pen;
  }

  // Writes `text` with its baseline at (x, baseline) in `color`; characters the atlas lacks are
  // skipped.
  void Draw(std::vector<std::uint8_t>& rgb, int width, int height, const std::string& text, float x,
            float baseline, float pixelHeight, const std::uint8_t color[3]) const {
    const float scale = pixelHeight / atlas_.pixelHeight;
    // One picture pixel spans 1 / scale atlas pixels: the outline's soft edge is that wide.
    const float edge = atlas_.distScale / scale;
    float pen = x;
    for (char c : text) {
      const auto* g = atlas_.Find(static_cast<unsigned char>(c));
      if (!g) continue;
      const float left = pen + g->left * scale;
      const float top = baseline - g->top * scale;
      // The glyph's box is widened to whole pixels and cut to the picture. A glyph that lies
      // wholly outside gives an empty range, so nothing is written beyond the buffer.
      const int x0 = std::max(0, static_cast<int>(std::floor(left)));
      const int y0 = std::max(0, static_cast<int>(std::floor(top)));
      const int x1 = std::min(width, static_cast<int>(std::ceil(left + g->width * scale)));
      const int y1 = std::min(height, static_cast<int>(std::ceil(top + g->height * scale)));
      for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
          // The half moves to the centre of the picture pixel; the division then turns the
          // distance from the box's corner into atlas pixels.
          const float u = (static_cast<float>(px) + 0.5f - left) / scale;
          const float v = (static_cast<float>(py) + 0.5f - top) / scale;
          const float d = Sample(*g, u, v);
          // A value right on the outline gives a cover of one half. Half an edge width further in
          // gives 1 and half an edge width further out gives 0, which makes a smooth border.
          const float cover = std::clamp((d - atlas_.onEdge) / edge + 0.5f, 0.0f, 1.0f);
          if (cover <= 0.0f) continue;
          const std::size_t i = (static_cast<std::size_t>(py) * width + px) * 3;
          for (int k = 0; k < 3; ++k) {
            const float was = rgb[i + k];
            // Mixes from the old colour towards the new one by the cover: paper 246 and ink 40 at
            // one half give 143.
            rgb[i + k] = static_cast<std::uint8_t>(std::lround(was + (color[k] - was) * cover));
          }
        }
      }
      // The pen moves by the advance, not by the box's width, so a space with an empty box still
      // takes up room.
      pen += g->advance * scale;
    }
  }

 private:
  // The glyph's distance value at (u, v) atlas pixels from its box's top left, bilinear; outside
  // the box, far outside the outline.
  float Sample(const engine::draw::Glyph& g, float u, float v) const {
    // Reads beyond the glyph's own box give 0, so neighbours in the shared atlas do not bleed into
    // its border.
    const auto at = [&](int gx, int gy) -> float {
      if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0.0f;
      return atlas_.pixels[static_cast<std::size_t>(g.y + gy) * atlas_.width + (g.x + gx)];
    };
    // Values belong to pixel centres, hence the half: u of 2.5 is exactly column 2 with no share
    // of column 3, while u of 3.0 takes half of each. Floor, unlike a plain cast, also rounds down
    // correctly just left of the box, where fx is negative.
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    // Blends along x in the two rows around the point, then between those two results along y.
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
  }

  engine::draw::GlyphAtlas atlas_;
};

// Each step that can fail returns before the next one starts, so the picture file is not opened
// unless the level has been painted.
int RenderOne(const RenderArgs& args) {
  const std::string& file = args.files.front();
  auto text = game::ReadTextFile(file);
  if (!text) {
    std::cerr << "trayfall-level: " << file << ": cannot be read\n";
    return kFailed;
  }
  const int height = HeightFor(args.width);
  LevelPainter painter(args.width, height);
  std::string error;
  // The chain stops at the first failure, so error holds that step's reason. The palette comes
  // first, and a missing one is reported without setting up GL.
  if (!painter.LoadPalette(&error) || !painter.Init(&error)) {
    std::cerr << "trayfall-level: render: " << error << "\n";
    return kFailed;
  }
  const int level = args.level > 0 ? args.level : tools::LevelNumberOfFile(file).value_or(1);
  std::vector<std::uint8_t> rgba;
  std::string name;
  if (!painter.Paint(file, *text, level, &rgba, &name, &error)) {
    std::cerr << "trayfall-level: " << error << "\n";
    return kFailed;
  }
  if (!WriteRgbPng(args.out, args.width, height, rgba)) {
    std::cerr << "trayfall-level: " << args.out << ": cannot be written\n";
    return kFailed;
  }
  std::cout << args.out << ": level \"" << name << "\" as level " << level << ", " << args.width
            << " x " << height << "\n";
  return kOk;
}

// Draws the levels one by one with a single painter and copies each into its cell of one large RGB
// picture. The parser has made sure that there is at least one file, which the division by columns
// below relies on.
int RenderSheet(const RenderArgs& args) {
  const int thumbW = args.width, thumbH = HeightFor(args.width);
  // Each thumbnail sits under a strip holding the level's name, with a gap around it.
  const int gap = std::max(4, thumbW / 20);
  // The label grows with the thumbnail but does not go below 12 pixels. At width 120 it is 19.2
  // high and its strip is 26.
  const float labelHeight = std::max(12.0f, static_cast<float>(thumbW) * 0.16f);
  const int strip = static_cast<int>(std::ceil(labelHeight * 1.35f));
  // A cell holds one gap, on its right and bottom; the sheet adds one more at the left and top.
  // Thumbnails of 120 x 260 with a gap of 6 make cells of 126 x 292.
  const int cellW = thumbW + gap, cellH = thumbH + strip + gap;
  const int count = static_cast<int>(args.files.size());
  // Fewer files than columns narrow the sheet instead of leaving blank columns.
  const int columns = std::min(args.columns, count);
  // Division rounded up: 32 files at 15 to a row give 46 / 15, so 3 rows.
  const int rows = (count + columns - 1) / columns;
  const int sheetW = columns * cellW + gap, sheetH = rows * cellH + gap;

  LevelPainter painter(thumbW, thumbH);
  Lettering lettering;
  std::string error;
  if (!painter.LoadPalette(&error) || !painter.Init(&error) || !lettering.Load(&error)) {
    std::cerr << "trayfall-level: render: " << error << "\n";
    return kFailed;
  }
  constexpr std::uint8_t kPaper = 246;
  // Starting from a sheet full of paper colour means that gaps, strips and the unused end of the
  // last row need no drawing.
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetW) * sheetH * 3, kPaper);
  const std::uint8_t ink[3] = {40, 40, 48};
  const std::uint8_t hardInk[3] = {176, 40, 40};
  int status = kOk;
  Progress progress("render", args.files.size());
  for (int k = 0; k < count; ++k) {
    const std::string& file = args.files[static_cast<std::size_t>(k)];
    progress.Show(static_cast<std::size_t>(k), file);
    // With 15 columns, k of 17 is column 2 of row 1. At the default width that puts the cell's
    // corner at 6 + 2 * 126 = 258 across and 6 + 292 = 298 down.
    const int left = gap + (k % columns) * cellW;
    const int top = gap + (k / columns) * cellH;
    auto text = game::ReadTextFile(file);
    std::vector<std::uint8_t> rgba;
    std::string name;
    if (!text) {
      error = file + ": cannot be read";
    } else if (painter.Paint(file, *text, tools::LevelNumberOfFile(file).value_or(1), &rgba, &name,
                             &error)) {
      // An empty error is the sign of success for the test below, so a success has to wipe the
      // message an earlier level left there.
      error.clear();
    }
    if (!error.empty()) {
      progress.Clear();
      std::cerr << "trayfall-level: " << error << "\n";
      status = kFailed;
      // The remaining files are still painted, so one run reports each level that fails.
      continue;
    }
    // The picture starts below the label strip. Only three of the four bytes of each pixel are
    // taken, since the sheet has no alpha.
    for (int y = 0; y < thumbH; ++y) {
      for (int x = 0; x < thumbW; ++x) {
        const std::size_t from = (static_cast<std::size_t>(y) * thumbW + x) * 4;
        const std::size_t to = (static_cast<std::size_t>(top + strip + y) * sheetW + left + x) * 3;
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), 3,
                    sheet.begin() + static_cast<std::ptrdiff_t>(to));
      }
    }
    // The mark of a hard level is a lower-case "a" anywhere in its name, as in "12a".
    const bool hard = name.find('a') != std::string::npos;
    const float textW = lettering.Width(name, labelHeight);
    // Centred on the thumbnail: a name 40 wide over 120 starts 40 in. A wider name sticks out
    // equally on both sides, as Draw cuts only at the sheet's border. The baseline lies slightly
    // more than one label height down, and the rest of the strip is left for parts of letters
    // below it.
    lettering.Draw(sheet, sheetW, sheetH, name,
                   static_cast<float>(left) + (static_cast<float>(thumbW) - textW) / 2.0f,
                   static_cast<float>(top) + labelHeight * 1.05f, labelHeight,
                   hard ? hardInk : ink);
  }
  progress.Clear();
  // A single failed level means no sheet is written, so a picture with empty cells does not
  // replace an earlier one.
  if (status != kOk) return status;
  // WriteRgbPng takes four bytes per pixel, so the sheet is widened with an alpha of 255, which
  // the writer drops again. The loop steps by 3 in one buffer and by 4 in the other.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(sheetW) * sheetH * 4);
  for (std::size_t i = 0, j = 0; i < sheet.size(); i += 3, j += 4) {
    std::copy_n(sheet.begin() + static_cast<std::ptrdiff_t>(i), 3,
                rgba.begin() + static_cast<std::ptrdiff_t>(j));
    rgba[j + 3] = 255;
  }
  if (!WriteRgbPng(args.sheet, sheetW, sheetH, rgba)) {
    std::cerr << "trayfall-level: " << args.sheet << ": cannot be written\n";
    return kFailed;
  }
  std::cout << args.sheet << ": " << count << " levels, " << columns << " to a row, " << sheetW
            << " x " << sheetH << "\n";
  return kOk;
}

}  // namespace

// Help is answered before parsing, so it needs neither a file nor GL.
int Render(const std::vector<std::string>& raw) {
  if (WantsHelp(raw)) {
    std::cout << kRenderUsage;
    return kOk;
  }
  RenderArgs args;
  if (int status = ParseRenderArgs(raw, args); status != kOk) return status;
  // The pictures go into English documents: the interface speaks English whatever the machine's
  // locale.
  platform::LanguageForRun language("en", "");
  // The language object is a named local, so it is still there while either function builds and
  // draws its games.
  return args.sheet.empty() ? RenderOne(args) : RenderSheet(args);
}

}  // namespace level_tool
