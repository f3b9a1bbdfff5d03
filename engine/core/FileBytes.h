#pragma once
// Reading a whole file from outside with a size limit: a folder, a device (/dev/zero) or a file past the limit
// is refused with a clear reason instead of exhausting memory or throwing.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nullopt with `error` set. Only regular files are read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes, std::string& error);

}  // namespace engine
