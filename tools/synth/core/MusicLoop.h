#pragma once
// The background track: a slow four-chord pad with a plucked arpeggio, one exact loop long.
#include "tools/synth/core/Clip.h"

namespace synth {

inline constexpr int kMusicRate = 22050;
inline constexpr double kMusicBeatsPerMinute = 60.0;
inline constexpr int kMusicBars = 8;
inline constexpr double kMusicSeconds = kMusicBars * 4 * 60.0 / kMusicBeatsPerMinute;

Clip MusicLoop();

}  // namespace synth
