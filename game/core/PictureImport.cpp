/*
 * Turns a picture file into a stored puzzle in three steps, each handing a plain value to the
 * next: decoded picture, bake, result. Failure travels as a fault code inside those values, so a
 * later step can pass on an earlier one's fault. Only the storing step changes the MyPictures
 * store.
 */
#include "game/core/PictureImport.h"

#include <algorithm>
#include <chrono>

#include "game/bake/MakeBakedFile.h"
#include "game/bake/PngBytes.h"

namespace Vantora {

PictureLoad LoadPicture(const std::filesystem::path& file, const baker::PictureLimits& limits) {
  PictureLoad out;
  baker::FileBytes bytes = baker::ReadPictureFile(file, limits);
  if (bytes.fault != baker::PictureFault::None) {
    out.fault = bytes.fault;
    out.detail = bytes.detail;
    return out;
  }
  baker::DecodeResult decoded = baker::DecodePicture(bytes.bytes, limits);
  if (!decoded.picture) {
    out.fault = decoded.fault;
    out.detail = decoded.detail;
    return out;
  }
  // A picture with no visible pixel decodes without a fault, so it has to be turned away
  // separately here.
  if (!baker::HasVisiblePixels(decoded.picture->image)) {
    out.fault = baker::PictureFault::Transparent;
    return out;
  }
  LoadedPicture p;
  p.image = std::move(decoded.picture->image);
  // The seed comes from the file's bytes, not the decoded pixels, so importing the same file again
  // gives the same seed.
  p.seed = baker::SeedForBytes(bytes.bytes.data(), bytes.bytes.size());
  p.format = decoded.picture->format;
  out.picture = std::move(p);
  return out;
}

BakedImport BakeImport(const LoadedPicture& picture, const baker::PhotoCrop& crop, int difficulty,
                       const std::string& uid, int64_t addedAt, const std::function<void(float)>& progress) {
  BakedImport out;
  out.entry.uid = uid;
  // Clamped before the cast, so a negative difficulty becomes 0 instead of wrapping to a large
  // value.
  out.entry.difficulty = static_cast<uint8_t>(std::clamp(difficulty, 0, baker::kPhotoDifficulties - 1));
  out.entry.seed = picture.seed;
  out.entry.added = addedAt;
  const baker::Image prepared = baker::PreparePhoto(picture.image, crop);
  if (progress) progress(0.1f);
  baker::BakeOptions options = baker::PhotoBakeOptions(out.entry.difficulty, picture.seed);
  // The bake fills the range from 0.1 to 0.9: a bake half done reports 0.1 + 0.8 * 0.5 = 0.5. The
  // rest is left for framing before it and PNG encoding after it.
  if (progress) options.onProgress = [&](float f) { progress(0.1f + 0.8f * f); };
  out.baked = baker::MakeBakedFile(prepared, options, uid, "photo", "");
  // No pieces means there is nothing to play. This return comes before the final progress report
  // of 1.
  if (out.baked.pieces.empty()) {
    out.fault = baker::PictureFault::TooSmall;
    return out;
  }
  out.png = baker::EncodePngRgba(prepared);
  if (progress) progress(1.f);
  return out;
}

ImportResult StoreImport(const BakedImport& baked, MyPictures& store) {
  ImportResult r;
  r.uid = baked.entry.uid;
  r.fault = baked.fault;
  // A failed bake stops here, before the store is touched.
  if (r.fault != baker::PictureFault::None) return r;
  if (!store.Add(baked.entry, baked.baked, baked.png, r.detail)) {
    r.fault = baker::PictureFault::WriteFailed;
    return r;
  }
  r.pieces = baked.baked.pieces.size();
  return r;
}

ImportResult ImportPictureFile(const std::filesystem::path& file, const baker::PhotoCrop& crop, int difficulty,
                               MyPictures& store, const std::function<void(float)>& progress) {
  PictureLoad load = LoadPicture(file);
  if (!load.picture) {
    ImportResult r;
    r.fault = load.fault;
    r.detail = load.detail;
    return r;
  }
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return StoreImport(BakeImport(*load.picture, crop, difficulty, store.MakeUid(), now, progress), store);
}

}  // namespace Vantora
