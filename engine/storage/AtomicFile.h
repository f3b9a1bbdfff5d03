#pragma once
// Writing a whole file so that a reader, or the next start after a crash or a full disk, sees either the
// old file or the new one, never a part: a temporary beside it, flushed to disk, then renamed over it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// False with `error` set (the step and the system's reason) when any step fails; the temporary is
// removed and the old file, if any, is left as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine
