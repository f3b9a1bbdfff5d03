#pragma once
// Upper-casing of UTF-8 text for the scripts the game's languages use (Latin, Greek, Cyrillic). The C library's
// towupper depends on which locales the machine has installed, so the mapping is our own.
#include <string>
#include <string_view>

namespace Lumakit {

// Letters of the covered blocks become capitals; everything else, ill-formed bytes included, passes unchanged.
std::string ToUpperText(std::string_view utf8);

}  // namespace Lumakit
