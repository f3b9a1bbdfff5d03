// The "Sprite" and "Font" asset types: entries of a bundle, decoded through the registered types.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/FontAsset.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

BundleEntry AtlasEntry(int w, int h) {
  TextureData t;
  t.width = w;
  t.height = h;
  // The cast comes before the multiplication, so the pixel count is computed in size_t and not in
  // int. The texture needs exactly w * h pixels.
  t.pixels.assign(static_cast<size_t>(w) * h, Color32{255, 255, 255, 255});
  return {"atlas", "Texture2D", AssetCodec::EncodeTexture(t)};
}

// The name "ui_test" is part of the log lines that the failure tests look for, so changing it here
// means changing them too.
std::shared_ptr<AssetBundle> BundleOf(std::vector<BundleEntry> entries) {
  return AssetBundle::LoadFromMemory(BundleFile::Encode(entries), "ui_test");
}

TEST(SpriteAssetTest, SpritesOfOneAtlasShareItsTextureAndKeepTheirGeometry) {
  // The numbers are x, y, width and height in pixels, then the four borders, then pixels per unit.
  // star has no borders; panel uses four different ones so that a swapped pair would show.
  SpriteData star{"atlas", 2, 4, 30, 20, 0, 0, 0, 0, 1.f};
  SpriteData panel{"atlas", 36, 2, 24, 24, 8, 6, 4, 2, 2.f};
  auto bundle = BundleOf({AtlasEntry(64, 32),
                          {"star", "Sprite", AssetCodec::EncodeSprite(star)},
                          {"panel", "Sprite", AssetCodec::EncodeSprite(panel)}});
  ASSERT_TRUE(bundle);
  auto a = bundle->LoadAsset<Sprite>("star");
  auto b = bundle->LoadAsset<Sprite>("panel");
  ASSERT_TRUE(a && b);
  // Compares pointers, so both sprites must hold the very same texture object, and loading the
  // atlas by name must return that object as well, not an equal copy.
  EXPECT_EQ(a->texture, b->texture);
  EXPECT_EQ(a->texture, bundle->LoadAsset<Texture2D>("atlas"));
  EXPECT_EQ(a->name, "star");
  EXPECT_FALSE(a->HasBorder());
  EXPECT_EQ(b->rect.x, 36);
  EXPECT_EQ(b->rect.y, 2);
  EXPECT_EQ(b->rect.z, 24);
  EXPECT_EQ(b->rect.w, 24);
  EXPECT_EQ(b->border.x, 8);
  EXPECT_EQ(b->border.y, 6);
  EXPECT_EQ(b->border.z, 4);
  EXPECT_EQ(b->border.w, 2);
  EXPECT_EQ(b->pixelsPerUnit, 2.f);
  // The rectangle's corners divided by the 64x32 atlas: left 2/64, low edge 4/32, right (2 +
  // 30)/64 = 32/64 and high edge (4 + 20)/32 = 24/32.
  const Vec4 uv = a->Uv();
  EXPECT_FLOAT_EQ(uv.x, 2.f / 64);
  EXPECT_FLOAT_EQ(uv.y, 4.f / 32);
  EXPECT_FLOAT_EQ(uv.z, 32.f / 64);
  EXPECT_FLOAT_EQ(uv.w, 24.f / 32);
}

// The entry gives texture and rect alone; leaving out the border means none, and leaving out
// pixelsPerUnit means 1.
TEST(SpriteAssetTest, OptionalKeysTakeTheirDefaults) {
  auto bundle =
      BundleOf({AtlasEntry(8, 8), {"plain", "Sprite", Bytes(R"({"texture": "atlas", "rect": [0, 0, 8, 8]})")}});
  auto s = bundle->LoadAsset<Sprite>("plain");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->HasBorder());
  EXPECT_EQ(s->pixelsPerUnit, 1.f);
}

// Every malformed entry is one error line naming the asset and what is wrong, and no sprite.
TEST(SpriteAssetTest, BadEntriesAreAnErrorAndNoSprite) {
  struct Case {
    const char* what;
    std::string json;
    const char* message;
  };
  // The atlas is 8x8, so x 6 plus width 4 reaches 10 and y 5 plus height 4 reaches 9, both
  // outside. Opposite borders are added up: 3 + 2 = 5 does not fit a side of 4, though each would
  // alone. 1e300 is valid JSON but beyond the range of a float. The oversized entry is well-formed
  // JSON padded with 5000 spaces, so its size is the one thing wrong with it. "good" exists in the
  // bundle, but as a Sprite, so it does not resolve as a texture.
  const std::vector<Case> cases = {
      {"not JSON", "{\"texture\": ", "sprite is not a JSON object"},
      {"an array", "[1, 2]", "sprite is not a JSON object"},
      {"unknown key", R"({"texture": "atlas", "rect": [0, 0, 4, 4], "pivot": [0, 0]})", "unknown key \"pivot\""},
      {"no texture", R"({"rect": [0, 0, 4, 4]})", "expected \"texture\""},
      {"empty texture name", R"({"texture": "", "rect": [0, 0, 4, 4]})", "expected \"texture\""},
      {"texture not a string", R"({"texture": 3, "rect": [0, 0, 4, 4]})", "expected \"texture\""},
      {"no rect", R"({"texture": "atlas"})", "expected \"rect\""},
      {"rect of three", R"({"texture": "atlas", "rect": [0, 0, 4]})", "sprite.rect: expected an array of 4 numbers"},
      {"rect of text", R"({"texture": "atlas", "rect": [0, "0", 4, 4]})", "sprite.rect[1]: expected a number"},
      {"huge rect value", R"({"texture": "atlas", "rect": [0, 0, 1e300, 4]})", "sprite.rect[2]: expected a number"},
      {"zero width", R"({"texture": "atlas", "rect": [0, 0, 0, 4]})", "positive width and height"},
      {"negative x", R"({"texture": "atlas", "rect": [-1, 0, 4, 4]})", "x, y at least 0"},
      {"past the right edge", R"({"texture": "atlas", "rect": [6, 0, 4, 4]})", "leaves its 8x8 texture"},
      {"past the top edge", R"({"texture": "atlas", "rect": [0, 5, 4, 4]})", "leaves its 8x8 texture"},
      {"negative border", R"({"texture": "atlas", "rect": [0, 0, 4, 4], "border": [-1, 0, 0, 0]})", "fit inside"},
      {"borders wider than the rect", R"({"texture": "atlas", "rect": [0, 0, 4, 4], "border": [3, 0, 2, 0]})",
       "fit inside"},
      {"borders taller than the rect", R"({"texture": "atlas", "rect": [0, 0, 4, 4], "border": [0, 2, 0, 3]})",
       "fit inside"},
      {"zero pixels per unit", R"({"texture": "atlas", "rect": [0, 0, 4, 4], "pixelsPerUnit": 0})", "pixelsPerUnit"},
      {"huge pixels per unit", R"({"texture": "atlas", "rect": [0, 0, 4, 4], "pixelsPerUnit": 5000})", "pixelsPerUnit"},
      {"missing texture", R"({"texture": "nothing", "rect": [0, 0, 4, 4]})", "texture \"nothing\" does not resolve"},
      {"texture names a sprite", R"({"texture": "good", "rect": [0, 0, 4, 4]})", "does not resolve"},
      {"oversized entry",
       R"({"texture": "atlas", "rect": [0, 0, 4, 4], "border": [0, 0, 0, 0)" + std::string(5000, ' ') + "]}",
       "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own bundle in which the bad entry sits next to a texture and a correct
    // sprite, so a failure that spread to its neighbours would be seen.
    auto bundle = BundleOf({AtlasEntry(8, 8),
                            {"bad", "Sprite", Bytes(c.json)},
                            {"good", "Sprite", Bytes(R"({"texture": "atlas", "rect": [0, 0, 8, 8]})")}});
    ASSERT_TRUE(bundle);
    // Captures from here on, so the error lines matched below come from loading this case's bad
    // entry.
    ScopedLogCapture cap;
    EXPECT_FALSE(bundle->LoadAsset<Sprite>("bad"));
    EXPECT_TRUE(cap->Contains("Asset bad (Sprite) in bundle ui_test not built", LogLevel::Error));
    EXPECT_TRUE(cap->Contains(c.message, LogLevel::Error));
    EXPECT_TRUE(bundle->LoadAsset<Sprite>("good"));  // the rest of the bundle still works
  }
}

TEST(FontAssetTest, FontFilesKeepTheirBytesAndOtherBytesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
  };
  // Pads a four-byte tag with the value 7 up to 64 bytes, so length is no reason for refusal and
  // the tag decides. The accepted cases are not real fonts beyond the tag, which shows that
  // loading does not examine the tables behind it.
  auto withTag = [](std::vector<uint8_t> tag) {
    tag.resize(64, 7);
    return tag;
  };
  // The short case has the same four bytes as the first one but no padding, so a known tag is not
  // enough without the length of a header.
  const std::vector<Case> cases = {
      {"TrueType", withTag({0x00, 0x01, 0x00, 0x00}), true},
      {"OpenType with CFF", withTag({'O', 'T', 'T', 'O'}), true},
      {"old Apple TrueType", withTag({'t', 'r', 'u', 'e'}), true},
      {"collection", withTag({'t', 't', 'c', 'f'}), true},
      {"a PNG", withTag({0x89, 'P', 'N', 'G'}), false},
      {"text", Bytes("this is not a font, only words"), false},
      {"shorter than a header", {0x00, 0x01, 0x00, 0x00}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bundle = BundleOf({{"font_main", "Font", c.bytes}});
    ASSERT_TRUE(bundle);
    ScopedLogCapture cap;
    auto font = bundle->LoadAsset<FontAsset>("font_main");
    // A shared_ptr converts to bool only explicitly, hence the cast for the comparison.
    EXPECT_EQ(static_cast<bool>(font), c.loads);
    if (font) {
      // The font keeps the entry's bytes unchanged, filler included, rather than a decoded form.
      EXPECT_EQ(font->bytes, c.bytes);
      EXPECT_EQ(font->name, "font_main");
    } else {
      EXPECT_TRUE(cap->Contains("Asset font_main (Font) in bundle ui_test not built", LogLevel::Error));
    }
  }
}

}  // namespace
}  // namespace engine
