/*
 * Turns a PNG file into RGBA pixels for the window, or into a logged warning and nullopt. The
 * checks run from cheap to costly: the file's size, then its bytes, then the picture's header, and
 * only then the full decode. Each failure leaves through Refuse, so a half-filled icon is never
 * returned.
 */
#include "app/WindowIconFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vantora_app {

namespace {
std::optional<engine::WindowIcon> Refuse(const std::filesystem::path& png, const std::string& why) {
  engine::Log::Warning("vantora: no window icon from " + png.string() + ": " + why);
  return std::nullopt;
}
}  // namespace

std::optional<engine::WindowIcon> LoadWindowIcon(const std::filesystem::path& png) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(png, ec);
  if (ec) return Refuse(png, ec.message());
  // Comes before the read so that an oversized file is not pulled into memory; exactly 1048576
  // bytes still pass.
  if (size > kMaxWindowIconBytes) return Refuse(png, "larger than " + std::to_string(kMaxWindowIconBytes) + " bytes");
  std::ifstream in(png, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.eof() && in.fail()) return Refuse(png, "cannot be read");

  int width = 0, height = 0, channels = 0;
  // The header first, so a huge picture is never decoded.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
    return Refuse(png, "not a PNG");
  if (width <= 0 || height <= 0 || width > kMaxWindowIconSide || height > kMaxWindowIconSide)
    return Refuse(png, std::to_string(width) + "x" + std::to_string(height) + " is not an icon's size");
  // The last argument asks for four channels whatever the file holds, so the buffer is width *
  // height * 4 bytes, 1048576 for a 512x512 icon; channels still receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) return Refuse(png, stbi_failure_reason());
  engine::WindowIcon icon;
  icon.width = width;
  icon.height = height;
  icon.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return icon;
}

}  // namespace vantora_app
