/*
 * Converts between PNG files and RGBA8 pictures with libpng. Reading loads the whole file into
 * memory, checks the signature, then decodes under setjmp, with all working state in one struct
 * owned by the caller's frame; libpng errors jump back and become a message. Writing goes through
 * libpng's simplified API, after dropping the alpha channel if asked and possible. The load and
 * save wrappers log the message instead of returning it.
 */
#include "tools/png/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/log/Log.h"

namespace tools_png {
namespace {

constexpr size_t kMaxDeflateRatio = 1100;  // a margin over deflate's own limit

// Everything the decode touches after setjmp lives here, outside the frame a
// longjmp leaves, so nothing with a destructor is skipped; the libpng
// structures go with it on every path out.
struct DecodeState {
  // Borrowed, like out below: the file's bytes and the target picture must outlive the decode.
  std::string_view bytes;
  size_t offset = 0;
  char message[160] = {};
  baker::Image* out = nullptr;
  // Row pointers into the picture, kept here so that a jump out of png_read_image does not skip
  // the vector's destructor.
  std::vector<png_bytep> rows;
  png_structp png = nullptr;
  png_infop info = nullptr;

  DecodeState() = default;
  DecodeState(const DecodeState&) = delete;
  DecodeState& operator=(const DecodeState&) = delete;
  ~DecodeState() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void OnPngError(png_structp png, png_const_charp message) {
  // libpng requires that an error handler does not return. The text is copied into a fixed buffer,
  // which needs no allocation, before jumping to the setjmp in Decode.
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof(state->message), "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

// Warnings are dropped on purpose of this handler; without one libpng prints them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
  // The offset never passes the size, so the subtraction can't wrap. png_error does not return, so
  // the copy runs only with enough bytes left.
  if (length > state->bytes.size() - state->offset) png_error(png, "the file ends early");
  std::memcpy(data, state->bytes.data() + state->offset, length);
  state->offset += length;
}

// true with state.out filled, or false with state.message set.
bool Decode(DecodeState& state) {
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  if (!state.png || !state.info) {
    std::snprintf(state.message, sizeof(state.message), "libpng could not start");
    return false;
  }
  png_structp png = state.png;
  png_infop info = state.info;
  // Returns 0 when set up, and nonzero when OnPngError jumps back, with the message already filled
  // in. It must come before the calls below, which can all raise errors.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state, ReadFromMemory);
  // Set before the header is read, so an oversized picture is refused there, before its pixels get
  // memory.
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_read_info(png, info);

  // Deflate packs at most about 1032 bytes into one, so fewer bytes than that
  // cannot hold the rows the header claims; refusing them here keeps a tiny
  // file from costing a picture's worth of memory.
  const size_t rawBytes = (png_get_rowbytes(png, info) + 1) * png_get_image_height(png, info);
  // The extra byte a row is its filter type. A 4000 x 4000 RGBA header claims 16001 * 4000 =
  // 64004000 bytes, and divided by 1100 that refuses files under 58185 bytes.
  if (rawBytes / kMaxDeflateRatio > state.bytes.size()) png_error(png, "too few bytes for the picture's size");

  const png_byte colorType = png_get_color_type(png, info);
  // These calls only register conversions, which together turn each colour type into 8-bit RGBA. A
  // tRNS chunk becomes real alpha; the opaque filler goes only to pictures that still have none.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Makes the info struct describe the converted rows, so the row size checked below is the
  // output's and not the file's.
  png_read_update_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // libpng writes straight into the picture, whose rows are width * 4 bytes; a longer row would
  // run past its end.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected pixel layout");
  *state.out = baker::Image(static_cast<int>(width), static_cast<int>(height));
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = state.out->At(0, static_cast<int>(y));
  png_read_image(png, state.rows.data());
  // Reads on to the end chunk, so a file cut off after its pixel data is still reported as broken.
  png_read_end(png, nullptr);
  return true;
}

bool IsOpaque(const baker::Image& image) {
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] != 255) return false;
  return true;
}

}  // namespace

std::optional<baker::Image> DecodePng(std::string_view bytes, std::string& error) {
  // The length is tested first because the comparison reads eight bytes.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  baker::Image picture;
  DecodeState state;
  state.bytes = bytes;
  state.out = &picture;
  if (!Decode(state)) {
    error = std::string("broken PNG: ") + state.message;
    return std::nullopt;
  }
  return picture;
}

std::optional<baker::Image> ReadPngFile(const std::string& path, std::string& error) {
  // Allocation failures are C++ exceptions, not libpng errors; DecodeState's destructor still
  // frees the libpng structures as they pass through.
  try {
    const std::optional<std::string> bytes = engine::ReadFileBytes(path, kMaxPngFileBytes, error);
    if (!bytes) return std::nullopt;
    return DecodePng(*bytes, error);
  } catch (const std::exception& e) {  // out of memory for a large picture
    error = e.what();
    return std::nullopt;
  }
}

bool WritePngFile(const std::string& path, const baker::Image& image, std::string& error, PngChannels channels) {
  if (image.Empty()) {
    error = "the picture is empty";
    return false;
  }
  const bool rgb = channels == PngChannels::DropOpaqueAlpha && IsOpaque(image);
  std::vector<uint8_t> rgbBytes;
  if (rgb) {
    rgbBytes.reserve(image.rgba.size() / 4 * 3);
    // The end pointer is exclusive, so bytes i to i + 2 are copied and the alpha at i + 3 is left
    // out.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
      rgbBytes.insert(rgbBytes.end(), &image.rgba[i], &image.rgba[i + 3]);
  }
  png_image png;
  // The simplified API expects a zeroed struct with only the version and the picture's description
  // filled in.
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // The first 0 asks for no 16-to-8-bit conversion; the second, the row stride, means tightly
  // packed rows.
  if (!png_image_write_to_file(&png, path.c_str(), 0, rgb ? rgbBytes.data() : image.rgba.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

std::optional<baker::Image> LoadPng(const std::string& path) {
  std::string error;
  std::optional<baker::Image> image = ReadPngFile(path, error);
  // The reason goes only to the log, so callers such as SvgRasterizer::Render word their own
  // error.
  if (!image) engine::Log::Error("baker: cannot read PNG '" + path + "': " + error);
  return image;
}

bool SavePng(const std::string& path, const baker::Image& image) {
  std::string error;
  if (WritePngFile(path, image, error)) return true;
  engine::Log::Error("baker: cannot write PNG '" + path + "': " + error);
  return false;
}

}  // namespace tools_png
