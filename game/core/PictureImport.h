#pragma once
// A picture file made into one of "My pictures": read and decode it (with every limit of
// game/bake/PictureDecoder.h), bake the framed square, store it. The first two steps touch no shared
// state, so the game runs them on a worker (PictureImportJob); storing runs where the store lives.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/bake/BakedFile.h"
#include "game/bake/PhotoBaker.h"
#include "game/bake/PictureDecoder.h"
#include "game/bake/PictureFault.h"
#include "game/core/MyPictures.h"

namespace Vantora {

struct LoadedPicture {
  baker::Image image;  // upright, at most the decoder's size
  uint64_t seed = 1;   // from the file's bytes
  std::string format;
};

struct PictureLoad {
  std::optional<LoadedPicture> picture;
  baker::PictureFault fault = baker::PictureFault::None;
  std::string detail;
};

struct BakedImport {
  MyPicture entry;
  baker::BakedFile baked;
  std::vector<uint8_t> png;  // the small copy of the framed picture
  baker::PictureFault fault = baker::PictureFault::None;
};

struct ImportResult {
  baker::PictureFault fault = baker::PictureFault::None;
  std::string detail;
  std::string uid;
  size_t pieces = 0;
  bool ok() const { return fault == baker::PictureFault::None; }
};

// Reads and decodes; Transparent when nothing of it is visible.
PictureLoad LoadPicture(const std::filesystem::path& file, const baker::PictureLimits& limits = {});

// Frames, bakes and encodes the small copy under `uid`; `progress` (may be empty) hears 0..1.
BakedImport BakeImport(const LoadedPicture& picture, const baker::PhotoCrop& crop, int difficulty,
                       const std::string& uid, int64_t addedAt, const std::function<void(float)>& progress = {});

// Adds the bake to the store; WriteFailed (with the reason) when the data folder cannot take it.
ImportResult StoreImport(const BakedImport& baked, MyPictures& store);

// All three, one after the other: what `vantora import` does for each file.
ImportResult ImportPictureFile(const std::filesystem::path& file, const baker::PhotoCrop& crop, int difficulty,
                               MyPictures& store, const std::function<void(float)>& progress = {});

}  // namespace Vantora
