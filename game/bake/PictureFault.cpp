/*
 * Turns a fault value into text, once as a plain English phrase and once as a locale key. Both
 * functions are a switch that returns string literals, so the views they hand out stay valid for
 * the whole run and need no copy. They share no state and can be called in any order.
 */
#include "game/bake/PictureFault.h"

namespace baker {

// A value added to the enum needs a case here and in FaultLocaleKey. Neither switch has a default
// label, so a compiler that warns about unhandled enumerators can point at the gap.
std::string_view DescribeFault(PictureFault fault) {
  switch (fault) {
    case PictureFault::None:
      return "no fault";
    case PictureFault::Missing:
      return "there is no such file";
    case PictureFault::NotAFile:
      return "this is a folder or a device, not a picture file";
    case PictureFault::Empty:
      return "the file is empty";
    case PictureFault::TooLarge:
      return "the file is too large for a picture";
    case PictureFault::NotAnImage:
      return "this is not a PNG, JPEG or WebP picture";
    case PictureFault::Broken:
      return "the picture is damaged or cut short";
    case PictureFault::TooManyPixels:
      return "the picture has too many pixels";
    case PictureFault::TooSmall:
      return "the picture is too small to make a puzzle of";
    case PictureFault::Unsupported:
      return "this kind of picture cannot be read (animated, 12-bit or CMYK)";
    case PictureFault::Transparent:
      return "the picture is fully transparent";
    case PictureFault::WriteFailed:
      return "the puzzle could not be saved (is the disk full?)";
  }
  // Reached only by a value that matches no case above, such as an integer cast to the enum.
  return "unknown fault";
}

// Keys are the prefix plus the enumerator's name in upper snake case, so NotAnImage gives
// SID_IMPORT_ERROR_NOT_AN_IMAGE.
std::string_view FaultLocaleKey(PictureFault fault) {
  switch (fault) {
    case PictureFault::None:
      return "";
    case PictureFault::Missing:
      return "SID_IMPORT_ERROR_MISSING";
    case PictureFault::NotAFile:
      return "SID_IMPORT_ERROR_NOT_A_FILE";
    case PictureFault::Empty:
      return "SID_IMPORT_ERROR_EMPTY";
    case PictureFault::TooLarge:
      return "SID_IMPORT_ERROR_TOO_LARGE";
    case PictureFault::NotAnImage:
      return "SID_IMPORT_ERROR_NOT_AN_IMAGE";
    case PictureFault::Broken:
      return "SID_IMPORT_ERROR_BROKEN";
    case PictureFault::TooManyPixels:
      return "SID_IMPORT_ERROR_TOO_MANY_PIXELS";
    case PictureFault::TooSmall:
      return "SID_IMPORT_ERROR_TOO_SMALL";
    case PictureFault::Unsupported:
      return "SID_IMPORT_ERROR_UNSUPPORTED";
    case PictureFault::Transparent:
      return "SID_IMPORT_ERROR_TRANSPARENT";
    case PictureFault::WriteFailed:
      return "SID_IMPORT_ERROR_WRITE_FAILED";
  }
  return "";
}

}  // namespace baker
