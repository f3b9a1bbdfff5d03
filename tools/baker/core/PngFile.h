#pragma once
// Reading and writing PNG files as RGBA8.
#include <optional>
#include <string>

#include "game/bake/Image.h"

namespace baker {

// Any PNG colour type is expanded to RGBA8. Logs an error and returns nothing on a missing or broken file.
std::optional<Image> LoadPng(const std::string& path);

// Logs an error and returns false when the file cannot be written.
bool SavePng(const std::string& path, const Image& image);

}  // namespace baker
