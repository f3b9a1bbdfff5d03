#pragma once
// One font file opened with FreeType; owns the library handle and the face.
#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace baker {

class FontFace {
 public:
  // Logs an error and gives a face for which IsOpen() is false when the file can't be opened.
  explicit FontFace(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool IsOpen() const { return face_ != nullptr; }
  FT_FaceRec_* Face() const { return face_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

}  // namespace baker
