#pragma once
// Why a picture the player picked could not become a puzzle. Each has a text for the player
// (locale key) and one for the log and the command line.
#include <string_view>

namespace baker {

enum class PictureFault {
  None,
  Missing,        // no such file, or it went away before it was read
  NotAFile,       // a folder or a device
  Empty,          // 0 bytes
  TooLarge,       // more bytes than a picture may have
  NotAnImage,     // not PNG, JPEG or WebP
  Broken,         // damaged or cut short
  TooManyPixels,  // the header asks for more pixels than may be decoded
  TooSmall,       // too few pixels to make a puzzle of
  Unsupported,    // a kind of PNG/JPEG/WebP we do not read (animation, 12-bit, CMYK)
  Transparent,    // nothing visible
  WriteFailed,    // the data folder could not take the puzzle (full, read-only)
};

// "the file is cut short or damaged": lower case, to follow "<file>: ".
std::string_view DescribeFault(PictureFault fault);
// The key of the player's message in the locale files ("SID_IMPORT_ERROR_BROKEN").
std::string_view FaultLocaleKey(PictureFault fault);

}  // namespace baker
