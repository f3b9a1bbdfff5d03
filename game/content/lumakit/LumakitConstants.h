#pragma once
#include <cstdint>

namespace Lumakit::Constants {

// The languages of the framework's localiser; member names are the language codes.
enum class Lang : int32_t { en = 0, ru = 1, NUM = 2 };

}  // namespace Lumakit::Constants
