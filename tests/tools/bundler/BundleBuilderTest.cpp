/*
 * Builds bundles from a small set of sources in a temporary folder, then opens the results with
 * the engine's loaders to see what a game would get. SetUp writes the catalogue, packaging rules,
 * configuration and baked pictures and points sources at them; tests that need other input change
 * it before they call Build. Build returns the bundles in memory, general_ui ahead of the packs,
 * and Write lays them out in packaged and server folders, adding for each platform a manifest
 * bundle named after it. Bad sources are expected to give an empty result and a logged error.
 */
#include "tools/bundler/core/BundleBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/bake/BakedFile.h"
#include "tests/tools/bundler/PuzzleStandIns.h"
#include "tools/bundler/core/TextManifest.h"

namespace bundler {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, which the byte comparisons below rely on. A file that
// cannot be opened reads as an empty string, so its presence has to be checked separately where it
// matters.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content. The folder must already exist, so tests create subfolders first.
// The temporary stream closes before the function returns, and Build can read the file at once.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Two triangles, each its own piece, pushed apart in depth.
baker::BakedFile TinyPicture(const std::string& name) {
  baker::BakedFile f;
  f.name = name;
  f.sourceKind = "png";
  f.sourceRef = name + ".png";
  f.width = f.height = 8;
  f.displacementRange = 0.5f;
  // Each piece is its centre, three corners relative to that centre, and a colour. The centres lie
  // at z = 0.3 and z = -0.2; the template test checks that the first piece keeps its depth and
  // that the flat preview mesh drops it.
  f.pieces.push_back({{-0.2f, 0.1f, 0.3f}, {{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0, 0.2f, 0}}, {200, 10, 10, 255}});
  f.pieces.push_back({{0.2f, -0.1f, -0.2f}, {{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0, 0.2f, 0}}, {10, 200, 10, 255}});
  return f;
}

// A catalogue of two packs, the second only on the server, and a configuration with one override.
class BundleBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    puzzle_standins::Register();
    // The process id and test name keep parallel runs apart, and clearing the folder first removes
    // what an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("vantora_bundler_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "baked");
    for (const char* uid : {"fox", "owl", "cat"})
      ASSERT_TRUE(
          baker::WriteBakedFile((dir / "baked" / (std::string(uid) + ".baked.json")).string(), TinyPicture(uid)));
    // The null entry between the packs has to be passed over: three bundles are expected,
    // general_ui, pack_0 and pack_9. Of the two packs just pack_9 names a background, which
    // general_ui then carries as bg_nine.
    WriteFile(dir / "catalogue.json", R"({"PacksList": [
      {"packUID": "pack_0", "puzzles": [{"puzzleUID": "fox"}, {"puzzleUID": "owl"}]},
      null,
      {"packUID": "pack_9", "background": "bg_nine", "puzzles": [{"puzzleUID": "cat"}]}]})");
    WriteFile(dir / "packaging.json", R"({"serverOnly": ["pack_9"]})");
    WriteFile(dir / "puzzle_config.json", R"({
      "default": {"difficulties": [{"solutionCount": 0, "rotationDumpCoef": 1.5}], "messTime": -1, "Scale": 1,
                  "puzzleSetup": {"magicNumber": 1, "polygonDisplacementRange": 0, "polygonDisplacementVolume": 1}},
      "overrides": {"fox": {"messTime": 0}}})");
    sources.catalogue = (dir / "catalogue.json").string();
    sources.packaging = (dir / "packaging.json").string();
    sources.puzzleConfig = (dir / "puzzle_config.json").string();
    sources.bakedDir = (dir / "baked").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  BundleSources sources;
};

TEST_F(BundleBuilderTest, SameSourcesGiveTheSameBytes) {
  auto a = BundleBuilder::Build(sources);
  auto b = BundleBuilder::Build(sources);
  ASSERT_TRUE(a && b);
  // Two packs and general_ui. The platform's manifest bundle is not among them because Write makes
  // it, once for each platform name it is given.
  ASSERT_EQ(a->size(), 3u);
  for (size_t i = 0; i < a->size(); ++i) EXPECT_EQ((*a)[i].bytes, (*b)[i].bytes) << (*a)[i].name;
  ASSERT_TRUE(BundleBuilder::Write(*a, {"Android"}, (dir / "out1").string()));
  ASSERT_TRUE(BundleBuilder::Write(*b, {"Android"}, (dir / "out2").string()));
  for (const char* f :
       {"packaged/pack_0", "server/AssetBundles/Android/Android", "server/AssetBundles/Android/pack_9.manifest"})
    EXPECT_EQ(ReadFile(dir / "out1" / f), ReadFile(dir / "out2" / f)) << f;
}

TEST_F(BundleBuilderTest, LayoutsHoldTheRightBundles) {
  auto bundles = BundleBuilder::Build(sources);
  ASSERT_TRUE(bundles);
  ASSERT_TRUE(BundleBuilder::Write(*bundles, {"Android", "iOS"}, (dir / "out").string()));
  EXPECT_TRUE(fs::exists(dir / "out/packaged/pack_0"));
  EXPECT_TRUE(fs::exists(dir / "out/packaged/general_ui"));
  // pack_9 is listed under serverOnly, so it is absent from the packaged folder yet present in the
  // server folders checked next.
  EXPECT_FALSE(fs::exists(dir / "out/packaged/pack_9"));
  for (const char* platform : {"Android", "iOS"}) {
    const fs::path server = dir / "out/server/AssetBundles" / platform;
    for (const char* name : {"pack_0", "pack_9", "general_ui", platform}) {
      EXPECT_TRUE(fs::exists(server / name)) << name;
      EXPECT_TRUE(fs::exists(server / (std::string(name) + ".manifest"))) << name;
    }
    auto manifestBundle = engine::AssetBundle::LoadFromFile((server / platform).string());
    ASSERT_TRUE(manifestBundle);
    auto manifest = manifestBundle->LoadAsset<engine::BundleManifest>(engine::BundleManifest::kAssetName);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"general_ui", "pack_0", "pack_9"}));
    auto pack9 = engine::AssetBundle::LoadFromFile((server / "pack_9").string());
    ASSERT_TRUE(pack9);
    // The hash listed in the manifest is compared with the version read from the written pack
    // file, so the two cannot drift apart unnoticed.
    EXPECT_EQ(manifest->GetAssetBundleHash("pack_9"), pack9->Version());
  }
}

TEST_F(BundleBuilderTest, SixthManifestLineCarriesTheVersionHash) {
  auto bundles = BundleBuilder::Build(sources);
  ASSERT_TRUE(bundles);
  ASSERT_TRUE(BundleBuilder::Write(*bundles, {"Android"}, (dir / "out").string()));
  const fs::path server = dir / "out/server/AssetBundles/Android";
  for (const char* name : {"pack_0", "general_ui", "Android"}) {
    SCOPED_TRACE(name);
    // Read the way the downloader does: line index 5, split at ':', trimmed.
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(server / (std::string(name) + ".manifest")));
    for (std::string line; std::getline(in, line, '\n');) lines.push_back(line);
    // Guards the access to lines[5] below; without it a short manifest would be read past its end.
    ASSERT_GE(lines.size(), 6u);
    const size_t colon = lines[5].find(':');
    ASSERT_NE(colon, std::string::npos);
    std::string value = lines[5].substr(colon + 1);
    // Both trims also cope with a blank value: the first search gives npos and erases everything,
    // and in the second npos + 1 wraps to 0, so erase(0) is valid on the empty string.
    value.erase(0, value.find_first_not_of(" \t\r"));
    value.erase(value.find_last_not_of(" \t\r") + 1);
    auto bundle = engine::AssetBundle::LoadFromFile((server / name).string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(value, bundle->Version().ToHex());
    EXPECT_EQ(lines[1], std::string("Bundle: ") + name);
  }
}

TEST_F(BundleBuilderTest, PuzzleTemplatesLoadWithTheirComponentsAndAssets) {
  auto bundles = BundleBuilder::Build(sources);
  ASSERT_TRUE(bundles);
  // Index 0 is general_ui and 1 the first pack; the name check stops the test if that order
  // changes.
  const BuiltBundle& pack0 = (*bundles)[1];
  ASSERT_EQ(pack0.name, "pack_0");
  auto bundle = engine::AssetBundle::LoadFromMemory(pack0.bytes, "pack_0");
  ASSERT_TRUE(bundle);
  engine::ScopedLogCapture cap;
  auto tmpl = bundle->LoadAsset<engine::ObjectTemplate>("fox_Obj");
  ASSERT_TRUE(tmpl) << (cap->Records().empty() ? "" : cap->Records()[0].message);
  const engine::GameObject* root = tmpl->Root();
  EXPECT_EQ(root->Name(), "fox_Obj");

  auto* puzzle = root->GetComponent<puzzle_standins::Shardgram>();
  ASSERT_TRUE(puzzle);
  EXPECT_FLOAT_EQ(puzzle->Configuration.messTime, 0.f);  // the override
  EXPECT_FLOAT_EQ(puzzle->Configuration.puzzleSetup.magicNumber, 1.f);
  EXPECT_TRUE(root->GetComponent<puzzle_standins::DragAndRotate>());
  EXPECT_TRUE(root->GetComponent<engine::BoxCollider>());

  // The order of the root's children matters: child 0 holds the pieces, child 1 the whole picture,
  // which starts inactive.
  engine::GameObject* pieces = root->GetTransform().ChildObject(0);
  // References between objects must come out of the bundle as pointers to the very objects of this
  // template, which is why identity and not just presence is compared here and below.
  EXPECT_EQ(puzzle->PuzzlePiecesParent.Get(), pieces);
  ASSERT_EQ(pieces->GetTransform().ChildCount(), 2u);
  engine::GameObject* piece = pieces->GetTransform().ChildObject(0);
  EXPECT_NEAR(piece->GetTransform().LocalPosition().z, 0.3f, 1e-6f);
  auto* p = piece->GetComponent<puzzle_standins::PuzzlePiece>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->meshFilter.Get(), piece->GetComponent<engine::MeshFilter>());
  ASSERT_EQ(p->Vertices.size(), 3u);
  EXPECT_NEAR(p->Vertices[2].y, 0.2f, 1e-6f);
  EXPECT_NEAR(p->Colors[0].r, 200 / 255.f, 1e-4f);
  EXPECT_TRUE(piece->GetComponent<puzzle_standins::PuzzlePieceRotation>());
  EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->sharedMaterial->name, "PuzzlePieces");

  engine::GameObject* picture = root->GetTransform().ChildObject(1);
  EXPECT_FALSE(picture->ActiveSelf());
  auto* changer = picture->GetComponent<puzzle_standins::MeshEffectChanger>();
  ASSERT_TRUE(changer);
  EXPECT_EQ(puzzle->MeshEffectChanger.Get(), changer);
  EXPECT_TRUE(changer->wireframeMaterial && changer->unframedMaterial && changer->glareMaterial);
  EXPECT_EQ(changer->PolyPieceMaterial, piece->GetComponent<engine::MeshRenderer>()->sharedMaterial);

  auto preview = bundle->LoadAsset<engine::Mesh>("fox");
  ASSERT_TRUE(preview);
  // The changer's mesh is the bundle's own fox asset, so loading it by name must give the same
  // object and not a second copy.
  EXPECT_EQ(changer->MeshFilter->mesh, preview);
  EXPECT_EQ(preview->TriangleCount(), 2u);
  EXPECT_NEAR(preview->Vertices()[2].y, 0.3f, 1e-6f);  // centre y 0.1 + vertex 0.2, flat
  EXPECT_EQ(preview->Vertices()[2].z, 0.f);

  engine::World world;
  // Instantiating has to redirect the reference to the copy's own child. If it still pointed into
  // the template, code that moves the live puzzle's pieces would act on the wrong objects.
  engine::GameObject* live = world.Instantiate(*root);
  EXPECT_EQ(live->GetComponent<puzzle_standins::Shardgram>()->PuzzlePiecesParent.Get(),
            live->GetTransform().ChildObject(0));
}

TEST_F(BundleBuilderTest, GeneralUiHoldsAPackSpriteAndTheUiFolder) {
  fs::create_directories(dir / "ui/sounds");
  WriteFile(dir / "ui/sounds/click.wav", "RIFF");
  WriteFile(dir / "ui/TermsPanel.template.json",
            R"({"format": "vantora-template", "version": 1, "root": {"name": "TermsPanel"}})");
  WriteFile(dir / "ui/README.md", "notes");
  sources.uiDirs = {(dir / "ui").string()};
  auto bundles = BundleBuilder::Build(sources);
  ASSERT_TRUE(bundles);
  auto ui = engine::AssetBundle::LoadFromMemory((*bundles)[0].bytes, "general_ui");
  ASSERT_TRUE(ui);
  // Names come out sorted with capitals first, and without folder or extension: sounds/click.wav
  // becomes click. README.md yields no asset.
  EXPECT_EQ(ui->GetAllAssetNames(), (std::vector<std::string>{"TermsPanel", "bg_nine", "click", "pack_0", "pack_9"}));
  auto sprite = ui->LoadAsset<engine::Texture2D>("pack_0");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Width(), 256);
  EXPECT_TRUE(ui->LoadAsset<engine::ObjectTemplate>("TermsPanel"));
  EXPECT_TRUE(ui->LoadAsset<engine::Texture2D>("bg_nine"));  // drawn, as the UI folder has none
}

TEST_F(BundleBuilderTest, MissingSourcesFailTheBuildWithAClearMessage) {
  fs::remove(dir / "baked/owl.baked.json");
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(BundleBuilder::Build(sources));
  EXPECT_TRUE(cap->Contains("puzzle owl of pack pack_0 has no baked picture", engine::LogLevel::Error));

  // The owl picture is still missing at this point, yet the error expected now is the one for the
  // unreadable catalogue.
  sources.catalogue = (dir / "nothing.json").string();
  EXPECT_FALSE(BundleBuilder::Build(sources));
  EXPECT_TRUE(cap->Contains("cannot read " + sources.catalogue, engine::LogLevel::Error));
}

TEST_F(BundleBuilderTest, GeneralUiCarriesTheSpriteAtlasFontsAndASpritePerPicture) {
  fs::create_directories(dir / "ui/sprites");
  WriteFile(dir / "ui/sprites/ui_atlas.atlas.json", R"({"borders": {"panel": [4, 4, 4, 4]}})");
  WriteFile(
      dir / "ui/sprites/panel.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12"><rect width="12" height="12" rx="4" fill="#fff"/></svg>)");
  // This SVG lies outside ui/sprites, so it must become neither a sprite nor a reason for a
  // warning.
  WriteFile(dir / "ui/app_icon.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
  // The length 4 is needed because the literal begins with a zero byte and would otherwise give an
  // empty string. With 60 filler bytes the file is 64 bytes long, the size checked on the loaded
  // asset.
  std::string font = std::string("\x00\x01\x00\x00", 4) + std::string(60, 'f');
  WriteFile(dir / "face.ttf", font);
  sources.uiDirs = {(dir / "ui").string()};
  sources.fonts = {{"font_main", (dir / "face.ttf").string()}};
  engine::ScopedLogCapture cap;
  auto bundles = BundleBuilder::Build(sources);
  ASSERT_TRUE(bundles);
  EXPECT_FALSE(cap->Contains("skipping", engine::LogLevel::Warning));  // SVGs are sources, not strays
  auto ui = engine::AssetBundle::LoadFromMemory((*bundles)[0].bytes, "general_ui");
  ASSERT_TRUE(ui);
  auto panel = ui->LoadAsset<engine::Sprite>("panel");
  ASSERT_TRUE(panel);
  // Both loads must give the same texture object: the sprite is a region of the shared atlas, not
  // a picture of its own.
  EXPECT_EQ(panel->texture, ui->LoadAsset<engine::Texture2D>("ui_atlas"));
  EXPECT_EQ(panel->border.x, 4);
  EXPECT_FALSE(ui->LoadAsset<engine::Sprite>("app_icon"));
  auto fontAsset = ui->LoadAsset<engine::FontAsset>("font_main");
  ASSERT_TRUE(fontAsset);
  EXPECT_EQ(fontAsset->bytes.size(), font.size());
  // The pack pictures and the drawn background are sprites too, each covering its whole texture.
  for (const char* name : {"pack_0", "pack_9", "bg_nine"}) {
    SCOPED_TRACE(name);
    auto sprite = ui->LoadAsset<engine::Sprite>(name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, ui->LoadAsset<engine::Texture2D>(name));
    EXPECT_EQ(sprite->rect.z, static_cast<float>(sprite->texture->Width()));
    EXPECT_EQ(sprite->rect.w, static_cast<float>(sprite->texture->Height()));
  }
}

// A font given a bundle of its own (the emoji face: megabytes a browser's first visit does not wait for) is
// there alone, packaged, under its own name, and general_ui no longer carries it.
TEST_F(BundleBuilderTest, AFontOfItsOwnGoesInAPackagedBundleNamedAfterIt) {
  const std::string face = std::string("\x00\x01\x00\x00", 4) + std::string(60, 'e');
  WriteFile(dir / "emoji.ttf", face);
  WriteFile(dir / "main.ttf", std::string("\x00\x01\x00\x00", 4) + std::string(60, 'm'));
  // The third field asks for a bundle of its own; font_main leaves it at its default and stays in
  // general_ui. The fillers e and m make the two faces differ, so mixing them up would show in the
  // byte comparison.
  sources.fonts = {{"font_main", (dir / "main.ttf").string()}, {"font_emoji", (dir / "emoji.ttf").string(), true}};
  auto bundles = BundleBuilder::Build(sources);
  ASSERT_TRUE(bundles);
  auto named = [&](const std::string& name) -> const BuiltBundle* {
    for (const BuiltBundle& b : *bundles)
      if (b.name == name) return &b;
    return nullptr;
  };
  const BuiltBundle* own = named("font_emoji");
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->packaged);
  ASSERT_EQ(own->entries.size(), 1u);
  auto emoji = engine::AssetBundle::LoadFromMemory(own->bytes, "font_emoji");
  ASSERT_TRUE(emoji);
  auto font = emoji->LoadAsset<engine::FontAsset>("font_emoji");
  ASSERT_TRUE(font);
  EXPECT_EQ(std::string(font->bytes.begin(), font->bytes.end()), face);
  ASSERT_TRUE(named("general_ui"));
  auto ui = engine::AssetBundle::LoadFromMemory(named("general_ui")->bytes, "general_ui");
  ASSERT_TRUE(ui);
  EXPECT_TRUE(ui->LoadAsset<engine::FontAsset>("font_main"));
  EXPECT_FALSE(ui->Contains("font_emoji"));
  // Shipped with the game and on the server, like the interface bundle.
  ASSERT_TRUE(BundleBuilder::Write(*bundles, {"iOS"}, (dir / "out").string()));
  EXPECT_EQ(ReadFile(dir / "out/packaged/font_emoji"), std::string(own->bytes.begin(), own->bytes.end()));
  EXPECT_TRUE(fs::exists(dir / "out/server/AssetBundles/iOS/font_emoji.manifest"));
}

TEST_F(BundleBuilderTest, AMissingOrWrongFontFailsTheBuildNamingTheFile) {
  // The file exists but opens with plain text, so it is refused for its content and not for being
  // absent.
  WriteFile(dir / "notes.ttf", "these are not the glyphs you are looking for");
  struct Case {
    const char* what;
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing", (dir / "missing.ttf").string(),
       "cannot read the font file " + (dir / "missing.ttf").string() + " for font_main"},
      {"not a font", (dir / "notes.ttf").string(),
       (dir / "notes.ttf").string() + " for font_main: font: not a TrueType"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sources.fonts = {{"font_main", c.path}};
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(BundleBuilder::Build(sources));
    EXPECT_TRUE(cap->Contains(c.message, engine::LogLevel::Error));
  }
}

TEST_F(BundleBuilderTest, ABrokenSpriteAtlasFailsTheBuild) {
  fs::create_directories(dir / "ui/sprites");
  // There is no ghost.svg, so the border has no sprite to belong to. The build must stop instead
  // of ignoring the entry, and the log must mention both the sprite atlas and the key at fault.
  WriteFile(dir / "ui/sprites/ui_atlas.atlas.json", R"({"borders": {"ghost": [1, 1, 1, 1]}})");
  sources.uiDirs = {(dir / "ui").string()};
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(BundleBuilder::Build(sources));
  EXPECT_TRUE(cap->Contains("Bundler: sprite atlas", engine::LogLevel::Error));
  EXPECT_TRUE(cap->Contains("borders.ghost names no SVG", engine::LogLevel::Error));
}

TEST(PuzzleConfigurationTest, OverridesReplaceWholeTopLevelKeys) {
  const engine::Json config = engine::Json::parse(R"({"default": {"messTime": -1, "Scale": 1,
      "puzzleSetup": {"magicNumber": 1, "polygonDisplacementVolume": 1}},
      "overrides": {"fox": {"puzzleSetup": {"magicNumber": 2}}}})");
  // The puzzleSetup of fox replaces the default object as a whole: polygonDisplacementVolume is
  // gone, not merged in. messTime, which fox does not override, still comes from the default, and
  // owl, without an override, keeps the default puzzleSetup.
  EXPECT_EQ(BundleBuilder::ConfigurationFor(config, "fox")["puzzleSetup"],
            engine::Json::parse(R"({"magicNumber": 2})"));
  EXPECT_EQ(BundleBuilder::ConfigurationFor(config, "fox")["messTime"], -1);
  EXPECT_EQ(BundleBuilder::ConfigurationFor(config, "owl")["puzzleSetup"]["polygonDisplacementVolume"], 1);
}

}  // namespace
}  // namespace bundler
