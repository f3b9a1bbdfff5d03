/*
 * Loads a picture file into memory and decodes it to RGBA, reporting each refusal as a fault with
 * an optional detail. The format is chosen from the leading bytes, and each decoder reads the
 * header and checks its size against the limits before allocating pixels. JPEG and WebP can be
 * decoded at a reduced scale, while PNG comes out at full size. JPEG errors leave libjpeg by a
 * long jump, which dictates how its code is split between functions.
 */
#include "game/bake/PictureDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
// clang-format off
#ifndef VANTORA_PNG_PICTURES_ONLY
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>
#endif
// clang-format on
#include <png.h>
#ifndef VANTORA_PNG_PICTURES_ONLY
#include <webp/decode.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "game/bake/ExifOrientation.h"

namespace baker {
namespace {

DecodeResult Fail(PictureFault fault, std::string detail = {}) {
  DecodeResult r;
  r.fault = fault;
  r.detail = std::move(detail);
  return r;
}

// Checks a header's size against the limits; None when it may be decoded.
PictureFault CheckSize(uint64_t w, uint64_t h, const PictureLimits& limits) {
  // Both sides are tested before the product, and the upper limits before the lower one, so a long
  // thin picture that breaks both is reported as having too many pixels.
  if (w == 0 || h == 0) return PictureFault::Broken;
  if (w > static_cast<uint64_t>(limits.maxSide) || h > static_cast<uint64_t>(limits.maxSide) ||
      w * h > limits.maxPixels)
    return PictureFault::TooManyPixels;
  if (w < static_cast<uint64_t>(limits.minSide) || h < static_cast<uint64_t>(limits.minSide))
    return PictureFault::TooSmall;
  return PictureFault::None;
}

// The largest power-of-two divisor (up to 8) that keeps the larger side at least `decodeSide`.
int ScaleDenominator(int w, int h, int decodeSide) {
  // For 4000x3000 and decodeSide 512: 4000 / 2 and 4000 / 4 are still at least 512, but 4000 / 8 =
  // 500 is not, so the divisor is 4. Zero or less turns scaling off.
  if (decodeSide <= 0) return 1;
  int d = 1;
  while (d < 8 && std::max(w, h) / (d * 2) >= decodeSide) d *= 2;
  return d;
}

DecodeResult DecodePng(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
    return Fail(PictureFault::Broken, img.message);
  if (const PictureFault f = CheckSize(img.width, img.height, limits); f != PictureFault::None) {
    // A successful begin leaves libpng state attached to `img`, so leaving before the finish call
    // has to free it here.
    png_image_free(&img);
    return Fail(f, std::to_string(img.width) + "x" + std::to_string(img.height));
  }
  img.format = PNG_FORMAT_RGBA;
  DecodedPicture out;
  out.format = "png";
  out.sourceWidth = static_cast<int>(img.width);
  out.sourceHeight = static_cast<int>(img.height);
  out.image = Image(out.sourceWidth, out.sourceHeight);
  // A row stride of 0 means tightly packed rows, which matches the layout of Image.
  if (!png_image_finish_read(&img, nullptr, out.image.rgba.data(), 0, nullptr)) {
    const std::string message = img.message;
    png_image_free(&img);
    return Fail(PictureFault::Broken, message);
  }
  DecodeResult r;
  r.picture = std::move(out);
  return r;
}

#ifndef VANTORA_PNG_PICTURES_ONLY
// `pub` has to stay the first member: libjpeg hands back only a pointer to it, and the handlers
// cast that to the whole struct.
struct JpegErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool cutShort;
};

// libjpeg requires that this handler does not return. The text is formatted into the caller's
// struct first, so it is still there after the jump.
[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// Warnings stay quiet; the one that matters is the data ending early, which libjpeg papers over with grey.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  // Negative levels are warnings. Decoding carries on to the end, so the flag is kept for
  // DecodeJpeg to test afterwards.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) e->cutShort = true;
}

// `fault` holds refusals that are not libjpeg errors: RunJpeg returns true for them, so a caller
// must test both the return value and this field.
struct JpegHeader {
  int width = 0, height = 0, outWidth = 0, outHeight = 0, orientation = 1;
  PictureFault fault = PictureFault::None;
};

// Everything between setjmp and the last libjpeg call lives outside this frame or is plain data, so the
// jump skips no destructor. `pixels` is sized here once the output size is known.
bool RunJpeg(const std::vector<uint8_t>& bytes, const PictureLimits& limits, JpegHeader& header,
             std::vector<uint8_t>& pixels, JpegErrors& errors) {
  jpeg_decompress_struct cinfo;
  // Zeroing lets the error branch call jpeg_destroy_decompress even if creation itself fails.
  std::memset(&cinfo, 0, sizeof(cinfo));
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = OnJpegError;
  errors.pub.emit_message = OnJpegMessage;
  errors.message[0] = 0;
  errors.cutShort = false;
  // Must be set before the first libjpeg call that can fail, since OnJpegError jumps here; the
  // second return frees the decoder and reports failure.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // libjpeg drops APP1 segments unless asked to keep them, so this has to precede
  // jpeg_read_header. 0xFFFF admits the longest segment.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  header.width = static_cast<int>(cinfo.image_width);
  header.height = static_cast<int>(cinfo.image_height);
  header.fault = CheckSize(cinfo.image_width, cinfo.image_height, limits);
  if (header.fault == PictureFault::None &&
      (cinfo.data_precision != 8 || cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK))
    header.fault = PictureFault::Unsupported;
  if (header.fault != PictureFault::None) {
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  // APP1 also carries other data such as XMP, for which ReadExifOrientation gives 1; the search
  // goes on until a segment asks for a turn.
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1) {
      header.orientation = ReadExifOrientation(m->data, m->data_length);
      if (header.orientation != 1) break;
    }
  }
  // The libjpeg-turbo RGBA output fills alpha with 255. Colour space and scale must be set before
  // jpeg_start_decompress, which fixes the output size.
  cinfo.out_color_space = JCS_EXT_RGBA;
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(ScaleDenominator(header.width, header.height, limits.decodeSide));
  jpeg_start_decompress(&cinfo);
  // The size is taken from libjpeg and not computed, because it rounds up: 4001 pixels at 1/4 give
  // 1001.
  header.outWidth = static_cast<int>(cinfo.output_width);
  header.outHeight = static_cast<int>(cinfo.output_height);
  const size_t stride = static_cast<size_t>(header.outWidth) * 4;
  pixels.resize(stride * static_cast<size_t>(header.outHeight));
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline, so the row pointer is worked out afresh on
    // each pass.
    JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

DecodeResult DecodeJpeg(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
  JpegHeader header;
  std::vector<uint8_t> pixels;
  JpegErrors errors;
  if (!RunJpeg(bytes, limits, header, pixels, errors)) return Fail(PictureFault::Broken, errors.message);
  if (header.fault != PictureFault::None)
    return Fail(header.fault, std::to_string(header.width) + "x" + std::to_string(header.height));
  if (errors.cutShort) return Fail(PictureFault::Broken, "the data ends early");
  DecodedPicture out;
  out.format = "jpeg";
  out.sourceWidth = header.width;
  out.sourceHeight = header.height;
  out.orientation = header.orientation;
  out.image.width = header.outWidth;
  out.image.height = header.outHeight;
  out.image.rgba = std::move(pixels);
  // The source size stays as stored in the file, so for orientations 5 to 8 the image's sides are
  // swapped relative to it.
  if (header.orientation != 1) out.image = ApplyOrientation(out.image, header.orientation);
  DecodeResult r;
  r.picture = std::move(out);
  return r;
}

DecodeResult DecodeWebp(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return Fail(PictureFault::Unsupported, "libwebp version mismatch");
  if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
    return Fail(PictureFault::Broken, "no readable WebP header");
  // Negative sizes are raised to 0 for the check, which then reports Broken; a bare cast to
  // unsigned would turn them into huge values.
  const int w = config.input.width, h = config.input.height;
  if (const PictureFault f =
          CheckSize(static_cast<uint64_t>(std::max(w, 0)), static_cast<uint64_t>(std::max(h, 0)), limits);
      f != PictureFault::None)
    return Fail(f, std::to_string(w) + "x" + std::to_string(h));
  if (config.input.has_animation) return Fail(PictureFault::Unsupported, "animated WebP");
  const int d = ScaleDenominator(w, h, limits.decodeSide);
  DecodedPicture out;
  out.format = "webp";
  out.sourceWidth = w;
  out.sourceHeight = h;
  // Rounds down, with 1 as the floor: a side of 3 at divisor 4 would otherwise be 0.
  out.image = Image(std::max(1, w / d), std::max(1, h / d));
  if (d > 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = out.image.width;
    config.options.scaled_height = out.image.height;
  }
  config.output.colorspace = MODE_RGBA;
  // libwebp writes straight into the image's own buffer, so that buffer must not be resized before
  // WebPDecode returns. WebPFreeDecBuffer leaves external memory alone.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = out.image.rgba.data();
  config.output.u.RGBA.stride = out.image.width * 4;
  config.output.u.RGBA.size = out.image.rgba.size();
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK)
    return Fail(PictureFault::Broken, status == VP8_STATUS_NOT_ENOUGH_DATA ? "the data ends early" : "WebP error");
  DecodeResult r;
  r.picture = std::move(out);
  return r;
}

#endif  // VANTORA_PNG_PICTURES_ONLY

}  // namespace

FileBytes ReadPictureFile(const std::filesystem::path& path, const PictureLimits& limits) {
  FileBytes out;
  // Non-blocking so a named pipe cannot hang the import before it is seen not to be a file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    out.fault = errno == ENOENT || errno == ENOTDIR ? PictureFault::Missing : PictureFault::NotAFile;
    out.detail = std::strerror(errno);
    return out;
  }
  struct stat st {};
  // Checking the open descriptor, not the path, means the file examined is the one read below,
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.fault = PictureFault::NotAFile;
    return out;
  }
  if (st.st_size == 0) {
    ::close(fd);
    out.fault = PictureFault::Empty;
    return out;
  }
  if (static_cast<uint64_t>(st.st_size) > limits.maxFileBytes) {
    ::close(fd);
    out.fault = PictureFault::TooLarge;
    out.detail = std::to_string(st.st_size) + " bytes";
    return out;
  }
  // One byte more than allowed is asked for, so a file that grows after fstat is still caught.
  out.bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  // A read may return less than was asked, so this repeats until the buffer is full or the data
  // ends; a call interrupted by a signal is retried.
  while (got < out.bytes.size()) {
    const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // With a limit of 100 and a file of 100 bytes the buffer holds 101, so `got` passes the limit
  // only if the file has grown.
  if (got > limits.maxFileBytes) {
    out.bytes.clear();
    out.fault = PictureFault::TooLarge;
    return out;
  }
  // Drops the spare byte, and more if the file shrank after fstat; one emptied in between is
  // reported as Empty.
  out.bytes.resize(got);
  if (got == 0) out.fault = PictureFault::Empty;
  return out;
}

DecodeResult DecodePicture(const std::vector<uint8_t>& bytes, const PictureLimits& limits) {
  if (bytes.empty()) return Fail(PictureFault::Empty);
  if (bytes.size() > limits.maxFileBytes) return Fail(PictureFault::TooLarge);
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto starts = [&](const uint8_t* magic, size_t n, size_t at = 0) {
    // The length test comes first, so a short input is simply no match and memcmp stays inside the
    // buffer.
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
  };
  static constexpr uint8_t kJpeg[3] = {0xff, 0xd8, 0xff};
  static constexpr uint8_t kRiff[4] = {'R', 'I', 'F', 'F'};
  static constexpr uint8_t kWebp[4] = {'W', 'E', 'B', 'P'};
  // One catch at the boundary: a decoder's allocation failing is a picture we cannot take, not a crash.
  try {
    if (starts(kPng, sizeof(kPng))) return DecodePng(bytes, limits);
#ifndef VANTORA_PNG_PICTURES_ONLY
    if (starts(kJpeg, sizeof(kJpeg))) return DecodeJpeg(bytes, limits);
    // RIFF is a container shared with other formats such as WAV, so the form name at offset 8,
    // after the four-byte size, must match too.
    if (starts(kRiff, sizeof(kRiff)) && starts(kWebp, sizeof(kWebp), 8)) return DecodeWebp(bytes, limits);
#else
    // The browser build is made without the JPEG and WebP libraries.
    if (starts(kJpeg, sizeof(kJpeg)) || (starts(kRiff, sizeof(kRiff)) && starts(kWebp, sizeof(kWebp), 8)))
      return Fail(PictureFault::Unsupported, "only PNG pictures are read in this build");
#endif
  } catch (const std::exception& e) {
    return Fail(PictureFault::Broken, e.what());
  }
  return Fail(PictureFault::NotAnImage);
}

}  // namespace baker
