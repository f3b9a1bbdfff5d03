#pragma once
// The window's icon, read from the PNG the build rasterises into the packaged resources.
#include <filesystem>
#include <optional>

#include "engine/host/Host.h"

namespace vantora_app {

// Largest file and side read: an icon, not a picture.
inline constexpr size_t kMaxWindowIconBytes = 1 << 20;
inline constexpr int kMaxWindowIconSide = 512;

// nullopt (logged as a warning) when the file is missing, too large, or not a PNG of a sane size.
std::optional<engine::WindowIcon> LoadWindowIcon(const std::filesystem::path& png);

}  // namespace vantora_app
