/*
 * Reads a regular file into a string in one pass, testing its kind and size before opening it, and
 * turns each failure into a message in `error` plus nullopt.
 */
#include "engine/core/FileBytes.h"

#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "no such file";
    return std::nullopt;
  }
  // `status` follows symbolic links, so a link to a regular file is accepted.
  if (!std::filesystem::is_regular_file(status)) {
    error = std::filesystem::is_directory(status) ? "a folder, not a file" : "not a regular file";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // Checked before the buffer is allocated; a file of exactly `maxBytes` passes.
  if (size > maxBytes) {
    error = "file of " + std::to_string(size) + " bytes is larger than the limit of " + std::to_string(maxBytes);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank while being read gives what was there; one that grew is cut at the size first seen.
  bytes.resize(static_cast<size_t>(in.gcount()));
  // Hitting the end early sets only eofbit and failbit, so a shortened file still succeeds.
  if (in.bad()) {
    error = "read failed";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
