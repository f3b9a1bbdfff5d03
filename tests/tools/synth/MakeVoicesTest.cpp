/*
 * Runs the make_voices.sh script as a real child process and inspects the WAV files and the log it
 * leaves behind. The fixture gives each test its own scratch folder, Run builds the shell command,
 * and Log and ExpectSixValidClips read the results back. One test hides espeak-ng to force the
 * chimes, and two others need it installed and are skipped without it. Run has to come before any
 * look at the output, and a second Run in the same test writes to the same folder and log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/BuiltProgram.h"
#include "tools/synth/core/ClipCatalogue.h"
#include "tools/synth/core/Wav.h"

namespace synth {
namespace {

namespace fs = std::filesystem;

// The script comes from the source tree and the synth program from the build tree, through paths
// the build defines as macros.
const fs::path kScript = fs::path(VANTORA_SOURCE_DIR) / "tools/synth/make_voices.sh";
const fs::path kSynth = fs::path(VANTORA_BINARY_DIR) / "tools/vantora-synth";

// A file that cannot be opened gives an empty vector, so a missing clip shows up as a failed size
// check.
std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shell's own lookup decides, using the PATH of the test process.
bool HasEspeak() { return std::system("command -v espeak-ng >/dev/null 2>&1") == 0; }

// Runs the script in a scratch folder; the voices land in `Out()`.
class MakeVoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time apart. Anything left under
    // the same name is removed first, so old clips cannot satisfy a check.
    root_ = fs::temp_directory_path() / ("vantora_voices_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Out() const { return root_ / "audio"; }

  int Run(const std::string& args, const std::string& path = "") {
    // The assignment in front of the command changes PATH for that command alone, not for the test
    // process. The paths are put in single quotes here, but args is inserted as it is, so callers
    // quote their own values.
    std::string cmd = path.empty() ? "" : "PATH='" + path + "' ";
    cmd += "bash '" + kScript.string() + "' '" + Out().string() + "' " + args + " >'" + (root_ / "log").string() +
           "' 2>&1";
    // The result is the raw status from std::system, and the tests rely only on 0 meaning success.
    // Standard output and errors both go to the log, which is replaced on every run.
    return std::system(cmd.c_str());
  }
  std::string Log() const { return Text(root_ / "log"); }

  void ExpectSixValidClips() {
    for (int i = 0; i < kExclamationCount; ++i) {
      const std::vector<uint8_t> b = Bytes(Out() / ("exclamation_" + std::to_string(i) + ".wav"));
      // More than 2000 bytes of data means over 1000 samples, so a clip with just a header fails.
      // The check also guards the fixed offsets read below. A failed ASSERT leaves this helper but
      // not the test that called it.
      ASSERT_GT(b.size(), kWavHeaderBytes + 2000) << i;
      EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << i;
      EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << i;
      // These fields are two bytes, little-endian. Their values are small, so comparing the low
      // byte is enough.
      EXPECT_EQ(b[34], 16) << "16-bit, clip " << i;
      EXPECT_EQ(b[22], 1) << "mono, clip " << i;
    }
  }

  // Holds the log, the output folder and whatever input files or links a test makes. TearDown
  // deletes it whole.
  fs::path root_;
};

TEST_F(MakeVoicesTest, WithoutSpeechItWarnsAndWritesTheChimes) {
  if (!fs::exists(kSynth)) GTEST_SKIP() << "vantora-synth not built at " << kSynth;
  // A PATH holding every usual program except the speech synthesiser.
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  for (const char* dir : {"/usr/bin", "/bin"}) {
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const fs::path link = bin / entry.path().filename();
      // Both folders may hold the same name, and the first one found wins. symlink_status looks at
      // the link itself, so a link whose target is gone still counts as present.
      if (entry.path().filename() == "espeak-ng" || fs::exists(fs::symlink_status(link))) continue;
      fs::create_symlink(entry.path(), link, ec);
    }
  }
  std::string synth = "--synth '" + kSynth.string() + "'";
  // Each word becomes its own quoted option, so a word containing spaces stays in one piece.
  for (const std::string& word : vantora_test::EmulatorWords()) synth += " --run-with '" + word + "'";
  ASSERT_EQ(Run(synth, bin.string()), 0) << Log();
  EXPECT_NE(Log().find("warning: espeak-ng not found"), std::string::npos) << Log();
  ExpectSixValidClips();
  for (const ClipRecipe& chime : ChimeRecipes()) {
    // The clip is rendered again in this process and compared byte for byte, so rendering a recipe
    // must give the same samples every time.
    EXPECT_EQ(Bytes(Out() / chime.fileName), EncodeWav(Render(chime))) << chime.fileName;
  }
}

TEST_F(MakeVoicesTest, SpeaksTheLocaleTextsTheSameWayEveryRun) {
  if (!HasEspeak()) GTEST_SKIP() << "espeak-ng is not installed";
  const fs::path locale = root_ / "Locale_en.json";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // script reads it. The first entry has another SID and must be passed over, and the list holds
  // one text more than is spoken.
  std::ofstream(locale) << R"({"Data": [{"SID": "SID_OTHER", "LString": "No"},
                                       {"SID": "SID_UI_EXCLAMATION", "LString": "Yes!,Nice!,Cool!,Wow!,Yay!,Top!,Extra!"}]})";
  ASSERT_EQ(Run("--texts '" + locale.string() + "'"), 0) << Log();
  EXPECT_NE(Log().find("exclamation_0.wav \"Yes!\""), std::string::npos) << Log();
  EXPECT_NE(Log().find("exclamation_5.wav \"Top!\""), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Extra!"), std::string::npos) << "only the first six are spoken";
  EXPECT_EQ(Log().find("warning"), std::string::npos) << Log();
  ExpectSixValidClips();
  // Read into memory now, because the next run writes to the same file.
  const std::vector<uint8_t> first = Bytes(Out() / "exclamation_3.wav");
  ASSERT_EQ(Run("--texts '" + locale.string() + "'"), 0) << Log();
  EXPECT_EQ(Bytes(Out() / "exclamation_3.wav"), first);
}

TEST_F(MakeVoicesTest, UnreadableLocaleFallsBackToTheEnglishTexts) {
  if (!HasEspeak()) GTEST_SKIP() << "espeak-ng is not installed";
  const fs::path broken = root_ / "broken.json";
  std::ofstream(broken) << "{ not json";
  // One file exists but is not JSON, and the other does not exist. Either way the script must
  // still succeed, warn and speak its built-in texts.
  for (const fs::path& locale : {broken, root_ / "missing.json"}) {
    ASSERT_EQ(Run("--texts '" + locale.string() + "'"), 0) << Log();
    EXPECT_NE(Log().find("warning"), std::string::npos) << locale << ": " << Log();
    EXPECT_NE(Log().find("exclamation_1.wav \"Awesome!\""), std::string::npos) << locale << ": " << Log();
    ExpectSixValidClips();
  }
}

}  // namespace
}  // namespace synth
