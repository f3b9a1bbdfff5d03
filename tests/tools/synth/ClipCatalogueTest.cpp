/*
 * Tests the sound clips that the synth makes from its recipes, and the manifest that lists them.
 * The suite gathers the recipes and renders each one up front; most tests then check names,
 * loudness, length, fades or the music's loop on those shared clips. Others render again to
 * compare bytes, read the manifest back as JSON, or write clips into a temporary folder and
 * compare the files with the shared clips.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tools/synth/core/ClipCatalogue.h"
#include "tools/synth/core/Signal.h"
#include "tools/synth/core/Wav.h"

namespace synth {
namespace {

// Rendering everything takes a moment, so the suite does it once.
class ClipCatalogueTest : public ::testing::Test {
 protected:
  // googletest calls this before the suite's first test, so the members it fills are static. Clips
  // are keyed by file name, and a second recipe of the same name would replace the first one's
  // clip, so the other checks rely on the names being unique.
  static void SetUpTestSuite() {
    all_ = SynthRecipes();
    for (ClipRecipe& chime : ChimeRecipes()) all_.push_back(std::move(chime));
    for (const ClipRecipe& r : all_) rendered_[r.fileName] = Render(r);
  }

  // at() throws for an unknown name, where [] would add an empty clip and hide the mistake.
  static const Clip& ClipOf(const std::string& name) { return rendered_.at(name); }

  static inline std::vector<ClipRecipe> all_;
  static inline std::map<std::string, Clip> rendered_;
  const std::vector<ClipRecipe>* recipes_ = &all_;
};

std::filesystem::path TempDir(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vantora_synth_" + std::to_string(::getpid()) + "_" + name);
}

TEST_F(ClipCatalogueTest, EveryGameFamilyHasClipsAndNamesAreUnique) {
  std::map<ClipFamily, int> perFamily;
  std::set<std::string> names;
  for (const ClipRecipe& r : *recipes_) {
    ++perFamily[r.family];
    EXPECT_TRUE(names.insert(r.fileName).second) << r.fileName;
    EXPECT_TRUE(r.fileName.ends_with(".wav")) << r.fileName;
  }
  for (ClipFamily f : {ClipFamily::ButtonClick, ClipFamily::PuzzleSuccess, ClipFamily::PuzzleConnect,
                       ClipFamily::GalleryClick, ClipFamily::AddToGallery}) {
    EXPECT_GE(perFamily[f], 2) << FamilyName(f);
  }
  EXPECT_EQ(perFamily[ClipFamily::ExclamationVoice], kExclamationCount);
  EXPECT_EQ(perFamily[ClipFamily::Music], 1);
}

// The table leaves out 3 and gives music -1, so the numbers do not follow from the order of the
// families.
TEST_F(ClipCatalogueTest, FamiliesCarryTheGamesStoredNumbers) {
  struct Case {
    ClipFamily family;
    const char* name;
    int type;
  };
  const Case cases[] = {
      {ClipFamily::ButtonClick, "BTN_CLICK", 0},
      {ClipFamily::PuzzleSuccess, "PUZZLE_SUCCESS", 1},
      {ClipFamily::PuzzleConnect, "PUZZLE_CONNECT", 2},
      {ClipFamily::GalleryClick, "GALLERY_CLICK", 4},
      {ClipFamily::AddToGallery, "ADD_TO_GALLERY", 5},
      {ClipFamily::ExclamationVoice, "UI_EXCL_VOICE", 6},
      {ClipFamily::Music, "MUSIC", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FamilyName(c.family), c.name);
    EXPECT_EQ(FamilySoundType(c.family), c.type) << c.name;
  }
}

TEST_F(ClipCatalogueTest, ClipsPeakAtTheirTargetWithoutClipping) {
  for (const ClipRecipe& r : *recipes_) {
    const Clip& clip = ClipOf(r.fileName);
    ASSERT_FALSE(clip.samples.empty()) << r.fileName;
    EXPECT_NEAR(GainToDb(Peak(clip.samples)), r.peakDb, 0.01) << r.fileName;
    // A peak of -1 dB is a factor of 0.891, about 29200 of 32767 in 16 bits, which stays clear of
    // the limit of 32000 used below.
    EXPECT_LE(r.peakDb, -1.0) << r.fileName;
    for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s)) << r.fileName;
    // Full-scale samples in the written file would mean clipping.
    const std::vector<uint8_t> wav = EncodeWav(clip);
    for (size_t i = kWavHeaderBytes; i + 1 < wav.size(); i += 2) {
      // Samples are stored low byte first, and the cast turns 0x8000 and above negative: the bytes
      // 00 80 read as -32768.
      const auto v = static_cast<int16_t>(wav[i] | (wav[i + 1] << 8));
      ASSERT_LT(std::abs(v), 32000) << r.fileName << " sample " << (i - kWavHeaderBytes) / 2;
    }
  }
}

TEST_F(ClipCatalogueTest, EffectsAreShortAndFadeToSilence) {
  for (const ClipRecipe& r : *recipes_) {
    if (r.family == ClipFamily::Music) continue;
    const Clip& clip = ClipOf(r.fileName);
    EXPECT_EQ(clip.sampleRate, 44100) << r.fileName;
    EXPECT_GE(clip.Seconds(), 0.03) << r.fileName;
    EXPECT_LE(clip.Seconds(), 2.0) << r.fileName;
    // A clip that started or ended away from zero would make an audible jump. Music is left out
    // above because its loop must carry on without a fade.
    EXPECT_EQ(clip.samples.front(), 0.0f) << r.fileName;
    EXPECT_EQ(clip.samples.back(), 0.0f) << r.fileName;
  }
}

TEST_F(ClipCatalogueTest, VariantsOfAFamilySoundDifferent) {
  for (size_t i = 0; i < recipes_->size(); ++i) {
    for (size_t j = i + 1; j < recipes_->size(); ++j) {
      if ((*recipes_)[i].family != (*recipes_)[j].family) continue;
      EXPECT_NE(ClipOf((*recipes_)[i].fileName).samples, ClipOf((*recipes_)[j].fileName).samples)
          << (*recipes_)[i].fileName << " and " << (*recipes_)[j].fileName;
    }
  }
}

TEST_F(ClipCatalogueTest, MusicIsALongQuieterLoopWithoutASeam) {
  const auto music = std::find_if(recipes_->begin(), recipes_->end(),
                                  [](const ClipRecipe& r) { return r.family == ClipFamily::Music; });
  ASSERT_NE(music, recipes_->end());
  const Clip& clip = ClipOf(music->fileName);
  EXPECT_GE(clip.Seconds(), 30.0);
  EXPECT_LE(clip.Seconds(), 60.0);
  EXPECT_LT(music->peakDb, kEffectPeakDb);
  for (const ClipRecipe& r : *recipes_) {
    if (r.family != ClipFamily::Music) {
      // Peaks alone do not settle loudness: a dense piece can have low peaks and still sound loud,
      // so the average level is compared with each effect too.
      EXPECT_LT(Rms(clip.samples), Rms(ClipOf(r.fileName).samples)) << r.fileName;
    }
  }

  const std::vector<float>& s = clip.samples;
  // The join is no bigger a step than the loop takes anywhere inside.
  float maxStep = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
  // Notes held over the end sound on at the start: the opening is not a fade-in from silence.
  const size_t half = static_cast<size_t>(clip.sampleRate / 2);
  // Takes half a second from each end. The head may be at most about 6 dB quieter than the tail, a
  // factor of 0.5, and the floor of 0.01 keeps two nearly silent ends from passing.
  const float head = Rms({s.begin(), s.begin() + half});
  const float tail = Rms({s.end() - half, s.end()});
  EXPECT_GT(head, 0.5f * tail);
  EXPECT_GT(head, 0.01f);
}

TEST_F(ClipCatalogueTest, RenderingIsDeterministic) {
  for (const ClipRecipe& r : *recipes_) {
    // The suite's clip came from an earlier Render of the same recipe, so state carried from one
    // render to the next, such as a random generator that is not reset, would show as different
    // bytes.
    EXPECT_EQ(EncodeWav(Render(r)), EncodeWav(ClipOf(r.fileName))) << r.fileName;
  }
}

TEST_F(ClipCatalogueTest, ManifestListsEveryFamilyInIndexOrder) {
  const nlohmann::json m = nlohmann::json::parse(Manifest(SynthRecipes()));
  EXPECT_EQ(m.at("music"), "music_loop.wav");
  const auto& families = m.at("families");
  EXPECT_EQ(families.at("BTN_CLICK").at("type"), 0);
  EXPECT_EQ(families.at("BTN_CLICK").at("clips"), nlohmann::json::array({"click_0.wav", "click_1.wav", "click_2.wav"}));
  // The voices come from another step but belong in the list all the same.
  const auto& voices = families.at("UI_EXCL_VOICE");
  EXPECT_EQ(voices.at("type"), 6);
  ASSERT_EQ(voices.at("clips").size(), static_cast<size_t>(kExclamationCount));
  for (int i = 0; i < kExclamationCount; ++i) {
    EXPECT_EQ(voices.at("clips")[i], "exclamation_" + std::to_string(i) + ".wav");
  }
  std::set<std::string> listed;
  for (const auto& [name, family] : families.items()) {
    for (const auto& clip : family.at("clips")) listed.insert(clip.get<std::string>());
  }
  // recipes_ holds the chimes as well, which were not passed to Manifest, so their names must be
  // listed without its having seen their recipes. Music has a key of its own outside the families.
  for (const ClipRecipe& r : *recipes_) {
    if (r.family != ClipFamily::Music) {
      EXPECT_TRUE(listed.count(r.fileName)) << r.fileName;
    }
  }
}

TEST_F(ClipCatalogueTest, WritesEachClipAndTheManifestIntoANewFolder) {
  // Neither level exists yet, so the writer has to create both; the clean-up removes the outer
  // one.
  const std::filesystem::path dir = TempDir("out") / "nested";
  std::vector<ClipRecipe> some;
  for (const ClipRecipe& r : *recipes_) {
    if (r.family == ClipFamily::ButtonClick) some.push_back(r);
  }
  ASSERT_TRUE(WriteClips(some, dir));
  ASSERT_TRUE(WriteManifest(some, dir));
  for (const ClipRecipe& r : some) {
    std::ifstream in(dir / r.fileName, std::ios::binary);
    const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(stored, EncodeWav(ClipOf(r.fileName))) << r.fileName;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / kManifestFile));
  std::filesystem::remove_all(dir.parent_path());
}

TEST_F(ClipCatalogueTest, UnusableFolderFailsWithAnError) {
  const std::filesystem::path file = TempDir("plain_file");
  std::ofstream(file) << "x";
  engine::ScopedLogCapture cap;
  // No folder can be made below a plain file, so this fails whatever rights the user running the
  // test has.
  EXPECT_FALSE(WriteClips(ChimeRecipes(), file / "sub"));
  EXPECT_TRUE(cap->Contains("synth: cannot create", engine::LogLevel::Error));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace synth
