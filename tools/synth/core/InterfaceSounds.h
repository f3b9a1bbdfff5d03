#pragma once
// Recipes of the interface effects. Each returns the raw mix; levels and edge fades are set by the catalogue.
#include "tools/synth/core/Clip.h"

namespace synth {

inline constexpr int kEffectRate = 44100;

Clip ButtonClick(int variant);     // short soft tick
Clip GalleryClick(int variant);    // rounder rising pop, told apart from a plain button
Clip PuzzleConnect(int variant);   // a rising whoosh closing on a wooden snap
Clip PuzzleSuccess(int variant);   // bright ascending bell arpeggio with a sparkle
Clip AddToGallery(int variant);    // upward whoop and two twinkles
Clip ExclamationChime(int index);  // two-bell call standing in for a spoken exclamation

}  // namespace synth
