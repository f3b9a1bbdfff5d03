// The general_ui bundle as the build makes it: every sprite the interface names, their pixels, the fonts
// and the theme. Also draws a contact sheet of the set into the build folder (ui_contact_sheet.png) to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/bake/RgbaImage.h"
#include "tools/png/PngCodec.h"

namespace bundler {
namespace {

namespace fs = std::filesystem;
using engine::Json;

const fs::path kBundle = fs::path(VANTORA_BINARY_DIR) / "content" / "packaged" / "general_ui";

// Every sprite the interface asks for by name.
const char* const kSpriteNames[] = {
    "panel_rounded", "button_rounded", "tile_rounded",  "pill",           "circle",       "star_filled",
    "star_empty",    "padlock",        "gear",          "back_arrow",     "share",        "light_bulb",
    "pointing_hand", "check_mark",     "close_cross",   "download_arrow", "switch_track", "switch_knob",
    "slider_track",  "slider_fill",    "slider_handle", "shadow_soft",    "dim",          "switch_outline",
    "sound_on",      "sound_off",      "music_on",      "music_off",      "vibration",    "globe",
    "video_ad",      "play",           "home",          "restart",        "sparkle",      "rotate_hint"};

// Sprites drawn in colours of their own; every other one is white so the interface can tint it.
const char* const kColouredSprites[] = {"pointing_hand", "switch_knob", "slider_handle", "rotate_hint"};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A pixel of a sprite in its source's coordinates: x right, y down from its top-left.
engine::Color32 SpritePixel(const engine::Sprite& s, int x, int y) {
  const int tx = static_cast<int>(s.rect.x) + x;
  const int ty = static_cast<int>(s.rect.y + s.rect.w) - 1 - y;
  return s.texture->Pixels()[static_cast<size_t>(ty) * s.texture->Width() + tx];
}

// Covered pixels of a sprite (alpha summed, in whole pixels) over a region of its source coordinates.
double Coverage(const engine::Sprite& s, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += SpritePixel(s, x, y).a / 255.0;
  return sum;
}

class GeneralUiContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bundle_ = engine::AssetBundle::LoadFromFile(kBundle.string()); }
  static void TearDownTestSuite() { bundle_.reset(); }
  void SetUp() override { ASSERT_TRUE(bundle_) << "the build makes " << kBundle; }

  std::shared_ptr<engine::Sprite> Get(const std::string& name) {
    auto s = bundle_->LoadAsset<engine::Sprite>(name);
    EXPECT_TRUE(s) << name;
    return s;
  }
  static std::shared_ptr<engine::AssetBundle> bundle_;
};
std::shared_ptr<engine::AssetBundle> GeneralUiContentTest::bundle_;

TEST_F(GeneralUiContentTest, EveryNamedSpriteIsInTheOneAtlasAndWhiteUnlessItKeepsItsColours) {
  auto atlas = bundle_->LoadAsset<engine::Texture2D>("ui_atlas");
  ASSERT_TRUE(atlas);
  EXPECT_TRUE(atlas->smooth);
  for (const char* name : kSpriteNames) {
    SCOPED_TRACE(name);
    auto s = Get(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture, atlas);
    EXPECT_EQ(s->pixelsPerUnit, 1.f);
    const bool coloured = std::any_of(std::begin(kColouredSprites), std::end(kColouredSprites),
                                      [&](const char* c) { return std::string(c) == name; });
    // The renderer keeps colour premultiplied in 8 bits, so a faint pixel is white only to within a few
    // steps; anything darker, transparent pixels included, is a fringe that filtering would show.
    int visible = 0, offWhite = 0;
    for (int y = 0; y < static_cast<int>(s->rect.w); ++y) {
      for (int x = 0; x < static_cast<int>(s->rect.z); ++x) {
        const engine::Color32 p = SpritePixel(*s, x, y);
        visible += p.a > 0;
        offWhite += std::min({p.r, p.g, p.b}) < 246;
      }
    }
    EXPECT_GT(visible, 0);
    if (!coloured) {
      EXPECT_EQ(offWhite, 0);
    }
  }
}

// The corner radii of the design: a rounded rectangle of w x h with radius r covers w*h - (4 - pi) r^2.
TEST_F(GeneralUiContentTest, RoundedShapesHaveTheDesignsRadiiAndNineSliceBorders) {
  struct Case {
    const char* name;
    int size[2];
    double radius;
    float border;
  };
  const Case cases[] = {{"panel_rounded", {112, 112}, 36, 40}, {"button_rounded", {96, 96}, 28, 32},
                        {"tile_rounded", {96, 96}, 28, 32},    {"pill", {128, 64}, 32, 32},
                        {"switch_track", {120, 64}, 32, 32},   {"slider_track", {96, 24}, 12, 12},
                        {"slider_fill", {96, 24}, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Get(c.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect.z, c.size[0]);
    EXPECT_EQ(s->rect.w, c.size[1]);
    const double expected = c.size[0] * c.size[1] - (4 - M_PI) * c.radius * c.radius;
    EXPECT_NEAR(Coverage(*s, 0, 0, c.size[0], c.size[1]), expected, 12.0);
    // Opaque inside, transparent in the very corners.
    EXPECT_EQ(SpritePixel(*s, c.size[0] / 2, c.size[1] / 2).a, 255);
    EXPECT_EQ(SpritePixel(*s, 0, 0).a, 0);
    EXPECT_EQ(SpritePixel(*s, c.size[0] - 1, c.size[1] - 1).a, 0);
    EXPECT_EQ(s->border.x, c.border);
    EXPECT_EQ(s->border.y, c.border);
    EXPECT_EQ(s->border.z, c.border);
    EXPECT_EQ(s->border.w, c.border);
  }
}

// Icons are 96 pixels with one line weight of 10: a straight stroke covers 10 pixels across.
TEST_F(GeneralUiContentTest, IconsShareOneSizeAndLineWeight) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;  // a window crossing exactly one straight stroke, across it
  };
  const Case strokes[] = {
      {"back_arrow", 60, 30, 61, 66},      // the shaft, a column across it
      {"download_arrow", 40, 70, 41, 92},  // the base line
      {"download_arrow", 30, 24, 60, 25},  // the stem, a row across it
      {"share", 40, 40, 56, 41},           // the stem
      {"light_bulb", 40, 68, 41, 82},      // the upper base line
      {"vibration", 6, 48, 27, 49},        // the left line, a row across it
  };
  for (const Case& c : strokes) {
    SCOPED_TRACE(c.name);
    auto s = Get(c.name);
    ASSERT_TRUE(s);
    EXPECT_NEAR(Coverage(*s, c.x0, c.y0, c.x1, c.y1), 10.0, 0.5);
  }
  for (const char* name :
       {"star_filled", "star_empty",  "padlock",        "gear",     "back_arrow", "share",    "light_bulb",
        "check_mark",  "close_cross", "download_arrow", "sound_on", "sound_off",  "music_on", "music_off",
        "vibration",   "globe",       "video_ad",       "play",     "home",       "restart",  "sparkle"}) {
    SCOPED_TRACE(name);
    auto s = Get(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect.z, 96);
    EXPECT_EQ(s->rect.w, 96);
    EXPECT_FALSE(s->HasBorder());
  }
}

TEST_F(GeneralUiContentTest, StateIconsAreFilledAndOutlinesAreOpen) {
  struct Case {
    const char* name;
    int x, y;
    uint8_t alpha;
  };
  const Case cases[] = {
      {"star_filled", 48, 52, 255}, {"star_empty", 48, 52, 0},  // the middle of the star
      {"star_empty", 48, 14, 255},                              // its top tip
      {"padlock", 28, 76, 255},     {"padlock", 48, 62, 0},     // the body, and the keyhole through it
      {"gear", 48, 48, 0},          {"gear", 48, 38, 255},      // the hub's hole and its ring
      {"circle", 64, 64, 255},      {"circle", 4, 4, 0},       {"close_cross", 48, 48, 255}, {"close_cross", 48, 20, 0},
      {"check_mark", 40, 66, 255},  {"check_mark", 60, 70, 0}, {"dim", 0, 0, 255},           {"dim", 15, 15, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    auto s = Get(c.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(SpritePixel(*s, c.x, c.y).a, c.alpha);
  }
}

// The shadow is the panel's shape blurred by 24: opaque in its middle, fading to nothing at its edges.
TEST_F(GeneralUiContentTest, SoftShadowFadesOutInsideItsCell) {
  auto s = Get("shadow_soft");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rect.z, 184);
  EXPECT_EQ(SpritePixel(*s, 92, 92).a, 255);
  EXPECT_LE(SpritePixel(*s, 0, 92).a, 1);
  EXPECT_LE(SpritePixel(*s, 92, 183).a, 1);
  const int mid = SpritePixel(*s, 36, 92).a;  // the panel's edge: about half
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 155);
}

// The emoji face is a bundle of its own (a browser fetches it after the first puzzle), the others are general_ui's.
TEST_F(GeneralUiContentTest, FontsAreTheInstalledFaces) {
  struct Case {
    const char* name;
    const char* file;
    bool ownBundle;
  };
  const Case cases[] = {{"font_main", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", false},
                        {"font_emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<engine::AssetBundle> own;
    if (c.ownBundle) {
      own = engine::AssetBundle::LoadFromFile((kBundle.parent_path() / c.name).string());
      ASSERT_TRUE(own);
      EXPECT_FALSE(bundle_->Contains(c.name));
    }
    auto font = (own ? own : bundle_)->LoadAsset<engine::FontAsset>(c.name);
    ASSERT_TRUE(font);
    const std::string file = ReadFile(c.file);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::string(font->bytes.begin(), font->bytes.end()), file);
  }
}

// The values of the game's look, in the one theme every screen reads.
TEST_F(GeneralUiContentTest, ThemeHoldsTheDesignValues) {
  auto text = bundle_->LoadAsset<engine::TextAsset>("ui_theme");
  ASSERT_TRUE(text);
  const Json theme = Json::parse(text->Text(), nullptr, false);
  ASSERT_TRUE(theme.is_object());
  const std::pair<const char*, Json> cases[] = {
      {"/referenceResolution", {1080, 1920}},
      {"/colors/backdropTop", "#7FB3F5"},
      {"/colors/backdropBottom", "#F3E7FF"},
      {"/colors/panel", "#FFFFFFF5"},
      {"/colors/tileLocked", "#FFFFFF99"},
      {"/colors/dim", "#1E2A4A73"},
      {"/colors/textOnPanel", "#2E3A59"},
      {"/colors/textOnBackdrop", "#FFFFFF"},
      {"/colors/textSecondary", "#8A94B0"},
      {"/colors/accent", "#FF8A3D"},
      {"/colors/accentPressed", "#E8742A"},
      // Primary buttons carry white labels: a deeper accent keeps them at 3:1 or better.
      {"/colors/accentButton", "#E06A1B"},
      {"/colors/accentButtonPressed", "#C8581A"},
      {"/colors/star", "#FFC83D"},
      {"/colors/starEmpty", "#FFFFFF00"},
      {"/colors/switchOn", "#4CC38A"},
      {"/colors/switchOff", "#C9CFDD"},
      {"/colors/shadow", "#1E2A4A33"},
      {"/textSizes/screenTitle", 72},
      {"/textSizes/panelTitle", 60},
      {"/textSizes/body", 44},
      {"/textSizes/button", 48},
      {"/textSizes/small", 34},
      {"/textSizes/minimum", 30},
      {"/lineHeight", 1.25},
      {"/radii/panel", 36},
      {"/radii/button", 28},
      {"/radii/tile", 28},
      {"/shadow/offset", {0, 8}},
      {"/shadow/blur", 24},
      {"/spacing/unit", 12},
      {"/spacing/panelPadding", 48},
      {"/spacing/stack", 24},
      {"/spacing/gallerySpacing", 52},
      {"/spacing/gallerySideMargin", 64},
      {"/sizes/touchTargetMin", 132},
      {"/sizes/primaryButtonHeight", 150},
      {"/sizes/primaryButtonMinWidth", 480},
      {"/sizes/iconLineWeight", 10},
      {"/fonts/main", "font_main"},
      {"/fonts/emoji", "font_emoji"},
  };
  for (const auto& [pointer, expected] : cases) {
    SCOPED_TRACE(pointer);
    const Json::json_pointer p(pointer);
    ASSERT_TRUE(theme.contains(p));
    EXPECT_EQ(theme.at(p), expected);
  }
  // Every sprite the theme names is in the bundle.
  for (const auto& [key, name] : theme.at("sprites").items())
    if (name.is_string()) {
      EXPECT_TRUE(Get(name.get<std::string>())) << key;
    }
  // The sprites that keep their own colours are the ones the theme says to draw untinted.
  std::vector<std::string> untinted(std::begin(kColouredSprites), std::end(kColouredSprites));
  EXPECT_EQ(theme.at("/sprites/drawUntinted"_json_pointer).get<std::vector<std::string>>(), untinted);
  EXPECT_TRUE(Get(theme.at("/shadow/sprite"_json_pointer).get<std::string>()));
}

// --- The contact sheet: each sprite on a swatch, and a mock panel drawn with the 9-slice sprites. ---

struct Rgb {
  double r, g, b;
};

Rgb Hex(const char* hex) {
  const unsigned v = static_cast<unsigned>(std::stoul(std::string(hex + 1, 6), nullptr, 16));
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

void Put(baker::Image& img, int x, int y, Rgb c, double a) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
  uint8_t* p = img.At(x, y);
  const double in[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(in[i] * 255 * a + p[i] * (1 - a)));
  p[3] = 255;
}

void Fill(baker::Image& img, int x0, int y0, int w, int h, Rgb c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) Put(img, x, y, c, 1);
}

// Maps a destination offset onto a sprite's source pixels, keeping the borders at their size.
int SliceSource(int d, int dst, int src, int lo, int hi) {
  if (d < lo) return d;
  if (d >= dst - hi) return src - (dst - d);
  const int mid = std::max(1, dst - lo - hi);
  return lo + (d - lo) * std::max(0, src - lo - hi) / mid;
}

// Draws a sprite 9-sliced (or stretched, without borders) into a box, tinted, nearest sampling.
void Draw(baker::Image& img, const engine::Sprite& s, int x0, int y0, int w, int h, Rgb tint, double alpha = 1) {
  const int sw = static_cast<int>(s.rect.z), sh = static_cast<int>(s.rect.w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx, sy;
      if (s.HasBorder()) {
        sx = SliceSource(x, w, sw, static_cast<int>(s.border.x), static_cast<int>(s.border.z));
        sy = SliceSource(y, h, sh, static_cast<int>(s.border.w), static_cast<int>(s.border.y));
      } else {
        sx = x * sw / w;
        sy = y * sh / h;
      }
      const engine::Color32 p = SpritePixel(s, std::clamp(sx, 0, sw - 1), std::clamp(sy, 0, sh - 1));
      Put(img, x0 + x, y0 + y, {tint.r * p.r / 255, tint.g * p.g / 255, tint.b * p.b / 255}, alpha * p.a / 255);
    }
  }
}

TEST_F(GeneralUiContentTest, ContactSheetShowsTheSetAsTheScreensUseIt) {
  constexpr int kCell = 208, kColumns = 6;
  const int rows = static_cast<int>((std::size(kSpriteNames) + kColumns - 1) / kColumns);
  const int sheetW = kCell * kColumns, mockTop = rows * kCell, sheetH = mockTop + 1260;
  baker::Image sheet(sheetW, sheetH);
  const Rgb top = Hex("#7FB3F5"), bottom = Hex("#F3E7FF"), ink = Hex("#2E3A59"), accent = Hex("#FF8A3D"),
            white{1, 1, 1}, gold = Hex("#FFC83D"), shadow = Hex("#1E2A4A"), green = Hex("#4CC38A");
  for (int y = 0; y < sheetH; ++y) {
    const double t = static_cast<double>(y) / (sheetH - 1);
    Fill(sheet, 0, y, sheetW, 1,
         {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t});
  }
  // Every sprite at its own size, white on a dark swatch.
  for (size_t i = 0; i < std::size(kSpriteNames); ++i) {
    auto s = Get(kSpriteNames[i]);
    ASSERT_TRUE(s);
    const int cx = static_cast<int>(i % kColumns) * kCell, cy = static_cast<int>(i / kColumns) * kCell;
    Fill(sheet, cx + 8, cy + 8, kCell - 16, kCell - 16, ink);
    const int w = static_cast<int>(s->rect.z), h = static_cast<int>(s->rect.w);
    Draw(sheet, *s, cx + (kCell - w) / 2, cy + (kCell - h) / 2, w, h, white);
  }
  // A result panel: shadow, white panel, stars, a primary button with a share button beside it.
  const int px = 100, py = mockTop + 80, pw = 1048, ph = 560;
  auto panel = Get("panel_rounded"), shadowSprite = Get("shadow_soft"), button = Get("button_rounded"),
       star = Get("star_filled"), starEmpty = Get("star_empty"), share = Get("share"), pill = Get("pill"),
       track = Get("switch_track"), knob = Get("switch_knob"), padlock = Get("padlock"), tile = Get("tile_rounded");
  ASSERT_TRUE(panel && shadowSprite && button && star && starEmpty && share && pill && track && knob && padlock &&
              tile);
  Draw(sheet, *shadowSprite, px - 36, py - 36 + 8, pw + 72, ph + 72, shadow, 0.2);
  Draw(sheet, *panel, px, py, pw, ph, white);
  for (int i = 0; i < 3; ++i) Draw(sheet, i < 2 ? *star : *starEmpty, px + 48 + i * 120, py + 48, 96, 96, gold);
  Draw(sheet, *button, px + 48, py + ph - 48 - 150, 560, 150, accent);
  Draw(sheet, *button, px + 48 + 560 + 24, py + ph - 48 - 150, 150, 150, accent);
  Draw(sheet, *share, px + 48 + 560 + 24 + 27, py + ph - 48 - 150 + 27, 96, 96, white);
  Draw(sheet, *pill, px + 420, py + 64, 440, 64, accent);
  Draw(sheet, *track, px + 48, py + 190, 120, 64, green);
  Draw(sheet, *knob, px + 48 + 120 - 64, py + 190, 64, 64, white);
  Draw(sheet, *padlock, px + 200, py + 180, 96, 96, Hex("#8A94B0"));
  // Gallery tiles on the backdrop: locked (white at 60% with a padlock), solved (stars along the bottom),
  // and the round back and hint buttons of the puzzle screen.
  auto circle = Get("circle"), back = Get("back_arrow"), bulb = Get("light_bulb");
  ASSERT_TRUE(circle && back && bulb);
  const int ty = py + ph + 80;
  Draw(sheet, *shadowSprite, 100 - 36, ty - 36 + 8, 460 + 72, 300 + 72, shadow, 0.2);
  Draw(sheet, *tile, 100, ty, 460, 300, white, 0.6);
  Draw(sheet, *padlock, 100 + 182, ty + 102, 96, 96, Hex("#8A94B0"));
  Draw(sheet, *shadowSprite, 612 - 36, ty - 36 + 8, 460 + 72, 300 + 72, shadow, 0.2);
  Draw(sheet, *tile, 612, ty, 460, 300, white);
  for (int i = 0; i < 3; ++i)
    Draw(sheet, *star, 612 + 134 + i * 64, ty + 300 - 80, 64, 64, i < 2 ? gold : Hex("#C9CFDD"));
  Draw(sheet, *circle, 100, ty + 340, 132, 132, white);
  Draw(sheet, *back, 100 + 18, ty + 340 + 18, 96, 96, ink);
  Draw(sheet, *circle, 940, ty + 340, 132, 132, accent);
  Draw(sheet, *bulb, 940 + 18, ty + 340 + 18, 96, 96, white);
  const fs::path out = fs::path(VANTORA_BINARY_DIR) / "ui_contact_sheet.png";
  ASSERT_TRUE(tools_png::SavePng(out.string(), sheet));
  // The atlas itself over the text colour, as packed (rows top down).
  auto atlas = bundle_->LoadAsset<engine::Texture2D>("ui_atlas");
  ASSERT_TRUE(atlas);
  baker::Image packed(atlas->Width(), atlas->Height());
  Fill(packed, 0, 0, packed.width, packed.height, ink);
  for (int y = 0; y < packed.height; ++y) {
    for (int x = 0; x < packed.width; ++x) {
      const engine::Color32 p = atlas->Pixels()[static_cast<size_t>(packed.height - 1 - y) * packed.width + x];
      Put(packed, x, y, {p.r / 255.0, p.g / 255.0, p.b / 255.0}, p.a / 255.0);
    }
  }
  ASSERT_TRUE(tools_png::SavePng((fs::path(VANTORA_BINARY_DIR) / "ui_atlas.png").string(), packed));

  // The 9-sliced panel keeps its corner radius at any size: the backdrop shows in the very corner, white
  // a radius in along the edges and everywhere inside.
  auto rgb = [&](int x, int y) {
    const uint8_t* p = sheet.At(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_NE(rgb(px + 2, py + 2), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(rgb(px + 36, py + 2), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(rgb(px + pw / 2, py + ph / 2 + 40), (std::array<int, 3>{255, 255, 255}));
  EXPECT_NE(rgb(px + pw - 3, py + ph - 3), (std::array<int, 3>{255, 255, 255}));
  // The primary button is the accent colour in its middle and rounded at its corners.
  const int bx = px + 48, by = py + ph - 48 - 150;
  EXPECT_EQ(rgb(bx + 280, by + 75), (std::array<int, 3>{0xFF, 0x8A, 0x3D}));
  EXPECT_EQ(rgb(bx + 1, by + 1), (std::array<int, 3>{255, 255, 255}));  // the panel shows through
  // The shadow darkens the backdrop just below the panel and not far away from it.
  const auto below = rgb(px + pw / 2, py + ph + 12), far = rgb(px + pw / 2, py + ph + 60);
  EXPECT_LT(below[2], far[2]);
}

}  // namespace
}  // namespace bundler
