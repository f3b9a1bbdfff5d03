/*
 * Turns the bytes of a font file into a face that can be shaped and rasterised. FreeType and
 * HarfBuzz both read face 0 of the same bytes in place, so a glyph index found through HarfBuzz is
 * valid for FreeType. Loading checks the face step by step and picks a strike when there are no
 * outlines. Rasterising takes a glyph index, not a character: outlines are rendered at the size
 * asked for, while strikes are loaded at their own size and resampled. A FreeType load overwrites
 * the face's one glyph slot, so its bitmap must be copied out before the next load.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Bitmaps larger than this on a side are refused: no glyph of ours needs one, and a broken face could ask.
constexpr int kMaxBitmapSide = 2048;
// Rasterize clamps to this instead of failing, so a larger request yields a bitmap smaller than
// asked.
constexpr int kMaxPixelSize = 1024;

// Counting starts at 1, so the default id_ of 0 marks an unfinished font, and GlyphAtlas::SizeKey
// does not yield the 0 that EvictionCandidate returns for "none". The counter is atomic because
// fonts may be loaded on several threads.
uint32_t NextFontId() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1);
}

// Premultiplied BGRA (as FreeType delivers colour strikes) to a straight-alpha RGBA picture of dw x dh:
// area averaging when shrinking, bilinear when growing, both in premultiplied space so edges stay clean.
std::vector<Color32> ResampleBgra(const uint8_t* src, int sw, int sh, int pitch, int dw, int dh) {
  std::vector<float> pre(static_cast<size_t>(sw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    const uint8_t* row = src + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < sw; ++x) {
      float* p = &pre[(static_cast<size_t>(y) * sw + x) * 4];
      p[0] = row[x * 4 + 2];
      p[1] = row[x * 4 + 1];
      p[2] = row[x * 4 + 0];
      p[3] = row[x * 4 + 3];
    }
  }
  auto at = [&](int x, int y) { return &pre[(static_cast<size_t>(y) * sw + x) * 4]; };
  std::vector<Color32> out(static_cast<size_t>(dw) * dh);
  // Source pixels per output pixel: 136 shrunk to 34 gives 4, so an output pixel averages a 4 x 4
  // block.
  const float fx = static_cast<float>(sw) / dw, fy = static_cast<float>(sh) / dh;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      float acc[4] = {0, 0, 0, 0};
      if (fx >= 1.f && fy >= 1.f) {
        const float x0 = x * fx, x1 = (x + 1) * fx, y0 = y * fy, y1 = (y + 1) * fy;
        float total = 0;
        for (int sy = static_cast<int>(y0); sy < std::min(sh, static_cast<int>(std::ceil(y1))); ++sy) {
          // Weights are the overlap of a source pixel with the output pixel's footprint. With fx =
          // 2.5, output 0 covers 0 to 2.5 and takes weights 1, 1, 0.5; output 1 covers 2.5 to 5
          // and takes 0.5, 1, 1.
          const float wy = std::min(y1, sy + 1.f) - std::max(y0, static_cast<float>(sy));
          for (int sx = static_cast<int>(x0); sx < std::min(sw, static_cast<int>(std::ceil(x1))); ++sx) {
            const float w = wy * (std::min(x1, sx + 1.f) - std::max(x0, static_cast<float>(sx)));
            const float* p = at(sx, sy);
            for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
            total += w;
          }
        }
        if (total > 0)
          for (float& c : acc) c /= total;
      } else {
        // Sampling goes from pixel centre to pixel centre. Growing 2 to 4, output 1 lands at 1.5 *
        // 0.5 - 0.5 = 0.25, three quarters of source 0 and one quarter of source 1. The clamp
        // repeats the border pixels instead of reading outside.
        const float sx = std::clamp((x + 0.5f) * fx - 0.5f, 0.f, sw - 1.f);
        const float sy = std::clamp((y + 0.5f) * fy - 0.5f, 0.f, sh - 1.f);
        const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
        const int jx = std::min(ix + 1, sw - 1), jy = std::min(iy + 1, sh - 1);
        const float tx = sx - ix, ty = sy - iy;
        for (int c = 0; c < 4; ++c) {
          const float top = at(ix, iy)[c] * (1 - tx) + at(jx, iy)[c] * tx;
          const float bottom = at(ix, jy)[c] * (1 - tx) + at(jx, jy)[c] * tx;
          acc[c] = top * (1 - ty) + bottom * ty;
        }
      }
      Color32& o = out[static_cast<size_t>(y) * dw + x];
      const float a = acc[3];
      o.a = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 255.f)));
      // Dividing by alpha undoes the premultiplication: 64 at alpha 128 becomes 127.5, stored as
      // 128. With almost no alpha the quotient would be mostly rounding noise, so the colour is
      // set to black.
      if (a > 0.5f) {
        o.r = static_cast<uint8_t>(std::lround(std::clamp(acc[0] * 255.f / a, 0.f, 255.f)));
        o.g = static_cast<uint8_t>(std::lround(std::clamp(acc[1] * 255.f / a, 0.f, 255.f)));
        o.b = static_cast<uint8_t>(std::lround(std::clamp(acc[2] * 255.f / a, 0.f, 255.f)));
      } else {
        o.r = o.g = o.b = 0;
      }
    }
  }
  return out;
}

// Copies FreeType's rendered bitmap (grey, mono or BGRA) into `out`, rows top down.
bool CopyBitmap(const FT_Bitmap& bm, GlyphBitmap& out) {
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w > kMaxBitmapSide || h > kMaxBitmapSide) return false;
  out.width = w;
  out.height = h;
  // Starting from transparent white lets the grey and mono cases write alpha alone. An unsupported
  // pixel mode is only noticed in the loop below, after `out` has been sized, so `out` counts only
  // when the result is true.
  out.pixels.assign(static_cast<size_t>(w) * h, Color32{255, 255, 255, 0});
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < w; ++x) {
      Color32& o = out.pixels[static_cast<size_t>(y) * w + x];
      switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_GRAY:
          o.a = row[x];
          break;
        case FT_PIXEL_MODE_MONO:
          // Mono rows hold eight pixels per byte, leftmost in the high bit: x = 10 is byte 1, mask
          // 0x20.
          o.a = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          break;
        case FT_PIXEL_MODE_BGRA: {  // layered colour outlines, premultiplied
          const uint8_t* p = row + x * 4;
          o.a = p[3];
          const auto straight = [&](uint8_t c) {
            // Adding half the alpha rounds to nearest: (64 * 255 + 64) / 128 = 128.
            return static_cast<uint8_t>(p[3] ? std::min(255, (c * 255 + p[3] / 2) / p[3]) : 0);
          };
          o.r = straight(p[2]);
          o.g = straight(p[1]);
          o.b = straight(p[0]);
          out.colored = true;
          break;
        }
        default:
          return false;
      }
    }
  }
  return true;
}

}  // namespace

// The face must go before the library, because FT_Done_FreeType also frees the faces still open in
// it. Either handle may be null when loading stopped early.
struct Font::FreeTypeState {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeState() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::shared_ptr<Font> Font::FromBytes(std::string name, std::vector<uint8_t> bytes, std::string& error) {
  return FromSharedBytes(std::move(name), std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), error);
}

std::shared_ptr<Font> Font::FromSharedBytes(std::string name, std::shared_ptr<const std::vector<uint8_t>> shared,
                                            std::string& error) {
  const std::string subject = "Font \"" + name + "\": ";
  try {
    static const std::vector<uint8_t> kNone;
    const std::vector<uint8_t>& bytes = shared ? *shared : kNone;
    if (bytes.empty()) {
      error = subject + "no bytes";
      return nullptr;
    }
    // Besides bounding the work, the limit keeps the size within FT_Long and the unsigned length
    // given to HarfBuzz below.
    if (bytes.size() > kMaxFileBytes) {
      error = subject + std::to_string(bytes.size()) + " bytes is over the limit of " + std::to_string(kMaxFileBytes);
      return nullptr;
    }
    // From here on an early return needs no cleanup: dropping `font` runs ~Font, which releases
    // whatever was created so far.
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    // Taken before any parsing, since neither library copies the bytes. `bytes` still refers to
    // the same vector, now kept alive by the font.
    font->bytes_ = std::move(shared);
    font->ft_ = std::make_unique<FreeTypeState>();
    FreeTypeState& ft = *font->ft_;
    if (FT_Init_FreeType(&ft.library) != 0) {
      error = subject + "the font engine did not start";
      return nullptr;
    }
    const FT_Error e = FT_New_Memory_Face(ft.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &ft.face);
    if (e != 0 || !ft.face) {
      ft.face = nullptr;
      error = subject + "not a readable font file (error " + std::to_string(e) + ")";
      return nullptr;
    }
    if (ft.face->num_glyphs <= 0) {
      error = subject + "the face has no glyphs";
      return nullptr;
    }
    if (FT_Select_Charmap(ft.face, FT_ENCODING_UNICODE) != 0) {
      error = subject + "the face has no Unicode character map";
      return nullptr;
    }
    font->scalable_ = FT_IS_SCALABLE(ft.face);
    font->color_ = FT_HAS_COLOR(ft.face);
    if (!font->scalable_) {
      if (!FT_HAS_FIXED_SIZES(ft.face) || ft.face->num_fixed_sizes <= 0) {
        error = subject + "neither outlines nor bitmap strikes";
        return nullptr;
      }
      // The largest strike, so scaling only ever shrinks the common case.
      for (int i = 0; i < ft.face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& s = ft.face->available_sizes[i];
        // y_ppem is in 1/64 pixel: 6976 >> 6 = 109. Strikes that leave it at zero are judged by
        // their height.
        const int ppem = s.y_ppem > 0 ? static_cast<int>(s.y_ppem >> 6) : s.height;
        if (ppem > font->strikePpem_) {
          font->strikePpem_ = ppem;
          font->strikeIndex_ = i;
        }
      }
      // The strike is selected once, here; RasterizeBitmapStrike relies on it staying selected.
      if (font->strikePpem_ <= 0 || FT_Select_Size(ft.face, font->strikeIndex_) != 0) {
        error = subject + "no usable bitmap strike";
        return nullptr;
      }
    }

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // Drops only our own reference; the face holds the blob, and the font in turn holds the face.
    hb_blob_destroy(blob);
    font->upem_ = static_cast<int>(hb_face_get_upem(face));
    font->hbFont_ = hb_font_create(face);
    hb_face_destroy(face);
    if (font->upem_ < 16 || font->upem_ > 16384) {
      error = subject + "units per em " + std::to_string(font->upem_) + " out of range";
      return nullptr;
    }
    // Shaping results come out in font units: an advance of 1024 in a 2048-unit face is half an
    // em, 16 pixels at size 32.
    hb_font_set_scale(font->hbFont_, font->upem_, font->upem_);
    hb_font_extents_t ext{};
    if (hb_font_get_h_extents(font->hbFont_, &ext) && ext.ascender > 0 && ext.ascender - ext.descender > 0) {
      font->ascender_ = ext.ascender;
      font->descender_ = ext.descender;
    } else {
      // Without usable extents the em is split 4 to 1: 1000 units give 800 and -200.
      font->ascender_ = font->upem_ * 4 / 5;
      font->descender_ = -font->upem_ / 5;
    }
    font->hbBuffer_ = hb_buffer_create();
    // On failure HarfBuzz hands back an inert buffer rather than null, so a null test would not
    // notice it.
    if (!hb_buffer_allocation_successful(font->hbBuffer_)) {
      error = subject + "out of memory for shaping";
      return nullptr;
    }
    font->id_ = NextFontId();
    return font;
  } catch (const std::exception& ex) {
    error = subject + ex.what();
  } catch (...) {
    error = subject + "unreadable";
  }
  return nullptr;
}

// Both libraries read bytes_ in place, so their objects are released in the body, before the
// members are destroyed.
Font::~Font() {
  if (hbBuffer_) hb_buffer_destroy(hbBuffer_);
  if (hbFont_) hb_font_destroy(hbFont_);
  ft_.reset();
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
  if (!fallback || fallback.get() == this) {
    Log::Warning("Font \"" + name_ + "\": fallback refused (none, or the font itself)");
    return;
  }
  // Fonts hold their fallbacks by shared_ptr, so a loop would keep its members alive for good. The
  // test therefore comes before the push.
  for (Font* f : fallback->Chain()) {
    if (f == this) {
      Log::Warning("Font \"" + name_ + "\": fallback \"" + fallback->Name() + "\" refused, it leads back here");
      return;
    }
  }
  fallbacks_.push_back(std::move(fallback));
  ++version_;
}

std::vector<Font*> Font::Chain() {
  std::vector<Font*> chain;
  std::vector<Font*> stack{this};
  while (!stack.empty() && static_cast<int>(chain.size()) < kMaxChainFaces) {
    Font* f = stack.back();
    stack.pop_back();
    if (std::find(chain.begin(), chain.end(), f) != chain.end()) continue;
    chain.push_back(f);
    // Pushed in reverse so the first added is popped first: fallbacks A (with its own A1) and B
    // give this, A, A1, B. Repeats are dropped when popped.
    for (auto it = f->fallbacks_.rbegin(); it != f->fallbacks_.rend(); ++it) stack.push_back(it->get());
  }
  return chain;
}

uint32_t Font::GlyphIndex(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hbFont_, codepoint, &glyph) ? glyph : 0;
}

bool Font::Rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  out = {};
  if (glyph >= static_cast<uint32_t>(ft_->face->num_glyphs)) return false;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (!scalable_) return RasterizeBitmapStrike(glyph, pixelSize, out);
  FT_Face face = ft_->face;
  // The size is remembered only after FreeType accepts it, so a failed change is tried again. The
  // initial 0 never equals a clamped size, so the first call sets it.
  if (selectedPixelSize_ != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    selectedPixelSize_ = pixelSize;
  }
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | (color_ ? FT_LOAD_COLOR : 0)) != 0) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  if (bm.width == 0 || bm.rows == 0) return true;
  return CopyBitmap(bm, out);
}

bool Font::RasterizeBitmapStrike(uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  FT_Face face = ft_->face;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  // A strike of 109 asked for at 32 scales by about 0.294: a 136 x 128 bitmap becomes 40 x 38, and
  // the offsets shrink by the same factor to keep the glyph on its baseline.
  const double scale = static_cast<double>(pixelSize) / strikePpem_;
  out.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
  out.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
  const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
  if (sw == 0 || sh == 0) return true;
  if (sw > kMaxBitmapSide || sh > kMaxBitmapSide) return false;
  // At least one pixel, or a one-pixel dot at that scale would round to nothing.
  const int dw = std::max(1, static_cast<int>(std::lround(sw * scale)));
  const int dh = std::max(1, static_cast<int>(std::lround(sh * scale)));
  if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
    out.colored = true;
    out.width = dw;
    out.height = dh;
    out.pixels = ResampleBgra(bm.buffer, sw, sh, bm.pitch, dw, dh);
    return true;
  }
  // A monochrome or grey strike: coverage scaled the same way, through a grey-as-BGRA copy.
  GlyphBitmap grey;
  if (!CopyBitmap(bm, grey)) return false;
  std::vector<uint8_t> bgra(static_cast<size_t>(sw) * sh * 4);
  for (size_t i = 0; i < grey.pixels.size(); ++i) {
    const uint8_t a = grey.pixels[i].a;
    // Coverage in all four channels is premultiplied white, the form ResampleBgra expects.
    bgra[i * 4 + 0] = bgra[i * 4 + 1] = bgra[i * 4 + 2] = bgra[i * 4 + 3] = a;
  }
  out.width = dw;
  out.height = dh;
  out.pixels = ResampleBgra(bgra.data(), sw, sh, sw * 4, dw, dh);
  // ResampleBgra leaves black where alpha is near zero; plain glyphs must be white throughout, or
  // filtering would darken their edges.
  for (Color32& p : out.pixels) p.r = p.g = p.b = 255;
  return true;
}

}  // namespace engine
