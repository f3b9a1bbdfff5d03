/*
 * Takes bundles from entries to encoded bytes to loaded assets, through a file, memory or a
 * background read, and looks the assets up by type and name. Most tests start from the same sample
 * entries, and the fixture gives each of its tests a folder for the files it writes. Damaged or
 * absent input must give null and an error in the captured log. The later tests deal with
 * lifetime: what outlives an unload, when a template is rebuilt, how routines and many parallel
 * reads finish, and which pages of the shared buffer may be given back.
 */
#include "engine/assets/AssetBundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/BundleLoadOperation.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/assets/AssetsTestComponents.h"

namespace engine {
namespace {

using assets_test::Holder;

// Copies the characters without a terminator. A literal becomes a view that ends at its first zero
// byte.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// One asset of every built-in kind; the template names the bundle's mesh and material.
std::vector<BundleEntry> SampleEntries() {
  // Two triangles over four corners, sharing the edge from 0 to 2. The last colour is unlike the
  // others so that a test can tell that the fourth vertex kept its own.
  MeshData quad;
  quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  quad.indices = {0, 1, 2, 0, 2, 3};
  quad.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
  TextureData tex;
  tex.width = 2;
  tex.height = 1;
  tex.smooth = false;
  tex.pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  BundleManifest manifest;
  manifest.SetBundleHash("pack_0", *Hash128::FromHex("00112233445566778899aabbccddeeff"));
  return {
      {"hello", "Text", Bytes("hello, world")},
      {"click", "AudioClip", Bytes("RIFF....WAVE")},
      {"quad", "Mesh", AssetCodec::EncodeMesh(quad)},
      {"checker", "Texture2D", AssetCodec::EncodeTexture(tex)},
      {"pieces", "Material",
       Bytes(R"({"shader": "Unlit/VertexColor", "floats": {"_IsGreyScale": 1}, "colors": {"_Color": [1, 0, 0, 1]}})")},
      {"thing_Obj", "ObjectTemplate",
       Bytes(R"({"format": "vantora-template", "version": 1, "root": {"name": "thing_Obj",
         "components": [{"type": "Holder", "fields": {"mesh": "quad", "material": "pieces"}}]}})")},
      // Same name, another type: lookups tell them apart.
      {"quad", "Text", Bytes("a square")},
      {BundleManifest::kAssetName, "BundleManifest", Bytes(manifest.ToJsonText())},
  };
}

class AssetBundleTest : public ::testing::Test {
 protected:
  // Registration comes before any load because the sample template names the Holder component by
  // its type. The test's name in the folder keeps tests of one run from sharing files.
  void SetUp() override {
    assets_test::RegisterTestComponents();
    dir = std::filesystem::temp_directory_path() /
          ("vantora_bundle_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  // gtest runs this even when a failed ASSERT ended the test body early, so the files go either
  // way.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before the path is returned. The path comes back as a string because tests also search for it
  // in log messages.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path dir;
};

TEST_F(AssetBundleTest, RoundTripByNameAndType) {
  const std::vector<uint8_t> bytes = BundleFile::Encode(SampleEntries());
  auto bundle = AssetBundle::LoadFromFile(Write("sample", bytes));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Version(), *BundleFile::VersionOf(bytes));
  // Eight entries give seven names: "quad" is both a mesh and a text but is listed once. The list
  // is sorted by character code, which puts the capital A first, and not in the order of the
  // entries.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"AssetBundleManifest", "checker", "click", "hello",
                                                                  "pieces", "quad", "thing_Obj"}));

  EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->Text(), "hello, world");
  EXPECT_EQ(bundle->LoadAsset<AudioClipAsset>("click")->bytes, Bytes("RIFF....WAVE"));
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("quad")->Text(), "a square");

  auto mesh = bundle->LoadAsset<Mesh>("quad");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->name, "quad");
  EXPECT_EQ(mesh->VertexCount(), 4u);
  EXPECT_EQ(mesh->TriangleCount(), 2u);
  EXPECT_EQ(mesh->Colors32()[3], (Color32{9, 9, 9, 9}));
  EXPECT_EQ(mesh->GetBounds().Max(), Vec3(1, 1, 0));

  auto tex = bundle->LoadAsset<Texture2D>("checker");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->Width(), 2);
  EXPECT_FALSE(tex->smooth);
  EXPECT_EQ(tex->Pixels()[1], (Color32{5, 6, 7, 8}));

  auto material = bundle->LoadAsset<Material>("pieces");
  ASSERT_TRUE(material);
  EXPECT_FLOAT_EQ(material->GetFloat("_IsGreyScale"), 1.f);
  EXPECT_EQ(material->GetMainColor(), Color(1, 0, 0, 1));

  auto tmpl = bundle->LoadAsset<ObjectTemplate>("thing_Obj");
  ASSERT_TRUE(tmpl);
  // The template says only "quad", which is also the name of a text; the field must still end up
  // with the mesh.
  auto* h = tmpl->Root()->GetComponent<Holder>();
  EXPECT_EQ(h->mesh, mesh);  // shared with the bundle's own, not a second copy
  EXPECT_EQ(h->material, material);

  auto manifest = bundle->LoadAsset<BundleManifest>(BundleManifest::kAssetName);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAssetBundleHash("pack_0")->ToHex(), "00112233445566778899aabbccddeeff");
  EXPECT_FALSE(manifest->GetAssetBundleHash("pack_9"));
}

TEST_F(AssetBundleTest, LookupsOfAbsentNamesOrTypesGiveNull) {
  auto bundle = AssetBundle::LoadFromMemory(BundleFile::Encode(SampleEntries()), "sample");
  ASSERT_TRUE(bundle);
  ScopedLogCapture cap;
  EXPECT_FALSE(bundle->LoadAsset<Mesh>("hello"));
  EXPECT_FALSE(bundle->LoadAsset<TextAsset>("nothing"));
  EXPECT_FALSE(bundle->Contains<Material>("quad"));
  EXPECT_TRUE(bundle->Contains<Mesh>("quad"));
  // Asking for the base type finds an asset by name alone, here an audio clip.
  EXPECT_TRUE(bundle->LoadAsset(typeid(Asset), "click"));
  // A lookup that finds nothing is an ordinary answer and must stay silent, unlike an asset that
  // is present but can't be built.
  EXPECT_TRUE(cap->Records().empty());
}

TEST_F(AssetBundleTest, NamesMissingFromTheBundleGoToTheFallback) {
  std::vector<BundleEntry> entries = {
      {"thing_Obj", "ObjectTemplate", Bytes(R"({"format": "vantora-template", "version": 1, "root": {"name": "t",
         "components": [{"type": "Holder", "fields": {"mesh": "shared_quad"}}]}})")}};
  auto bundle = AssetBundle::LoadFromMemory(BundleFile::Encode(entries), "ui");
  auto shared = std::make_shared<Mesh>("shared_quad");
  // Set before the template is loaded, since its fields are resolved while it is built. The lambda
  // holds the local mesh by reference, so that variable must still exist at each lookup that can
  // reach the resolver.
  bundle->SetFallbackResolver([&](const std::type_info& t, const std::string& n) -> std::shared_ptr<Asset> {
    return t == typeid(Mesh) && n == "shared_quad" ? shared : nullptr;
  });
  auto tmpl = bundle->LoadAsset<ObjectTemplate>("thing_Obj");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->Root()->GetComponent<Holder>()->mesh, shared);
}

TEST_F(AssetBundleTest, ABrokenAssetIsReportedAndTheRestStillLoads) {
  std::vector<BundleEntry> entries = SampleEntries();
  entries.push_back({"broken_Obj", "ObjectTemplate", Bytes(R"({"format": "vantora-template", "version": 1,
      "root": {"name": "b", "components": [{"type": "Holder", "fields": {"material": "missing"}}]}})")});
  entries.push_back({"bad_mesh", "Mesh", Bytes("\x03\x00\x00\x00")});
  auto bundle = AssetBundle::LoadFromMemory(BundleFile::Encode(entries), "pack_0");
  ASSERT_TRUE(bundle);
  // Opened after the bundle has loaded, so the errors matched below come from the lookups. The
  // bundle itself opens despite the two bad entries: their contents are judged only when someone
  // asks for them.
  ScopedLogCapture cap;
  EXPECT_FALSE(bundle->LoadAsset<ObjectTemplate>("broken_Obj"));
  EXPECT_TRUE(cap->Contains("pack_0/broken_Obj: root.components[0].fields.material: asset \"missing\" does not resolve",
                            LogLevel::Error));
  EXPECT_FALSE(bundle->LoadAsset<Mesh>("bad_mesh"));
  EXPECT_TRUE(cap->Contains("Asset bad_mesh (Mesh) in bundle pack_0 not built", LogLevel::Error));
  EXPECT_TRUE(bundle->LoadAsset<ObjectTemplate>("thing_Obj"));
}

TEST_F(AssetBundleTest, TruncatedOrBitFlippedBundlesAreRejected) {
  const std::vector<uint8_t> good = BundleFile::Encode(SampleEntries());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Cuts to nothing, to 7 and 40 bytes, to half, and to one byte short of the whole.
  for (size_t keep : {size_t{0}, size_t{7}, size_t{40}, good.size() / 2, good.size() - 1}) {
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(keep))});
  }
  for (size_t at : {size_t{2}, size_t{13}, size_t{30}, good.size() / 2, good.size() - 20, good.size() - 1}) {
    std::vector<uint8_t> flipped = good;
    // Flips exactly one bit and keeps the length, so 0x07 would become 0x17. The positions run
    // from the first bytes to the very last one, so damage must be noticed wherever it falls.
    flipped[at] ^= 0x10;
    cases.push_back({"bit flipped", std::move(flipped)});
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"extra byte", longer});
  // The number in the trace tells the case: 0 to 4 are the cuts, 5 to 10 the flips and 11 the
  // extra byte. A trace with #7 is therefore the flip at byte 30.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].what) + " #" + std::to_string(i));
    ScopedLogCapture cap;
    const std::string path = Write("bad" + std::to_string(i), cases[i].bytes);
    EXPECT_FALSE(AssetBundle::LoadFromFile(path));
    EXPECT_TRUE(cap->Contains("Bundle " + path + " not loaded", LogLevel::Error));
  }
}

TEST_F(AssetBundleTest, MissingFileIsReported) {
  ScopedLogCapture cap;
  EXPECT_FALSE(AssetBundle::LoadFromFile((dir / "absent").string()));
  EXPECT_TRUE(cap->Contains("absent not loaded: cannot open the file", LogLevel::Error));
}

// A folder where the bundle should be (a pack named ".." gets there) is a clear error, not an allocation of
// whatever size the folder claims.
TEST_F(AssetBundleTest, FolderOrDeviceInsteadOfABundleIsReported) {
  std::filesystem::create_directories(dir / "pack_dir");
  // The device never reaches an end of file, so a loader that simply read until the end would not
  // return.
  for (const std::string& path : {(dir / "pack_dir").string(), std::string("/dev/zero"), (dir / "..").string()}) {
    ScopedLogCapture cap;
    EXPECT_FALSE(AssetBundle::LoadFromFile(path));
    EXPECT_TRUE(cap->Contains(path + " not loaded:", LogLevel::Error)) << path;
  }
}

TEST_F(AssetBundleTest, SameEntriesGiveTheSameBytesInAnyOrder) {
  std::vector<BundleEntry> a = SampleEntries();
  // Reversing also swaps the two entries named "quad", so equal bytes need an order that goes by
  // more than the name.
  std::vector<BundleEntry> b(a.rbegin(), a.rend());
  const std::vector<uint8_t> ea = BundleFile::Encode(a);
  EXPECT_EQ(ea, BundleFile::Encode(b));
  const std::string hex = BundleFile::VersionOf(ea)->ToHex();
  EXPECT_EQ(hex.size(), 32u);
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Hash128::FromHex(hex), BundleFile::VersionOf(ea));

  // One more byte in the "hello" text must change the version; the order of entries, as shown
  // above, must not.
  a[0].data.push_back('!');
  EXPECT_NE(BundleFile::VersionOf(BundleFile::Encode(a)), BundleFile::VersionOf(ea));
}

TEST_F(AssetBundleTest, UnloadKeepsWhatCallersHold) {
  auto bundle = AssetBundle::LoadFromMemory(BundleFile::Encode(SampleEntries()), "sample");
  auto mesh = bundle->LoadAsset<Mesh>("quad");
  // Unloading ends the bundle's use for lookups, but the caller's shared pointer keeps the mesh
  // alive. A later lookup is logged as an error, where a plain miss on a loaded bundle is not.
  bundle->Unload();
  EXPECT_EQ(mesh->VertexCount(), 4u);
  ScopedLogCapture cap;
  EXPECT_FALSE(bundle->LoadAsset<Mesh>("quad"));
  EXPECT_TRUE(cap->Contains("was unloaded", LogLevel::Error));
}

TEST_F(AssetBundleTest, TemplatesAreSharedWhileHeldAndBuiltAgainAfter) {
  auto bundle = AssetBundle::LoadFromMemory(BundleFile::Encode(SampleEntries()), "sample");
  auto first = bundle->LoadAsset<ObjectTemplate>("thing_Obj");
  ASSERT_TRUE(first);
  EXPECT_EQ(bundle->LoadAsset<ObjectTemplate>("thing_Obj"), first);
  // The edit shows up through a second lookup because both calls give the same live object.
  // Whoever changes a held template changes it for every other holder.
  first->Root()->SetName("edited");
  EXPECT_EQ(bundle->LoadAsset<ObjectTemplate>("thing_Obj")->Root()->Name(), "edited");
  // The pointers returned by the lookups above died with their statements, so this reset drops the
  // last one. Were the bundle to keep a strong reference of its own, the weak pointer would not
  // expire.
  std::weak_ptr<ObjectTemplate> gone = first;
  first.reset();
  EXPECT_TRUE(gone.expired());
  auto again = bundle->LoadAsset<ObjectTemplate>("thing_Obj");
  ASSERT_TRUE(again);
  // Built afresh from the bundle's bytes, so the edited name is gone.
  EXPECT_EQ(again->Root()->Name(), "thing_Obj");
  // The assets it names are still the bundle's shared ones.
  EXPECT_EQ(again->Root()->GetComponent<Holder>()->mesh, bundle->LoadAsset<Mesh>("quad"));
}

// Adds no behaviour; it is there so that the routines have a component to be started on.
class Loader : public Component {
 public:
  REFLECT(Loader)
};

// Takes the path by value because a coroutine can outlive the expression that started it, when a
// reference might dangle. The output pointers and the world are not kept alive by it, so the
// caller must hold them until it finishes. Both outputs are written after the wait, and the frame
// count then tells the caller that the routine is through, even when the bundle is null.
Routine LoadInBackground(std::string path, std::shared_ptr<AssetBundle>* out, int64_t* framesWaited,
                         const World* world) {
  auto op = AssetBundle::LoadFromFileAsync(path);
  const int64_t start = world->GetTime().frameCount;
  co_await WaitAsync{op};
  *framesWaited = world->GetTime().frameCount - start;
  *out = op->Bundle();
}

TEST_F(AssetBundleTest, BackgroundLoadCompletesThroughARoutine) {
  const std::string good = Write("good", BundleFile::Encode(SampleEntries()));
  std::vector<uint8_t> corrupt = BundleFile::Encode(SampleEntries());
  // Damages one bit a third of the way in, so the file opens but its contents must be refused.
  corrupt[corrupt.size() / 3] ^= 1;
  const std::string bad = Write("corrupt", corrupt);

  World world;
  auto* host = world.CreateObject("host")->AddComponent<Loader>();
  std::shared_ptr<AssetBundle> goodBundle, badBundle;
  // -1 means the routine has not finished. A real count can't be negative, so the loop below runs
  // until both have changed, and a load that never ends fails the asserts after it.
  int64_t goodFrames = -1, badFrames = -1;
  ScopedLogCapture cap;
  host->StartRoutine(LoadInBackground(good, &goodBundle, &goodFrames, &world));
  host->StartRoutine(LoadInBackground(bad, &badBundle, &badFrames, &world));
  // Frames go on while the worker reads; the bound only keeps a hung worker from hanging the suite.
  for (int frame = 0; frame < 10000 && (goodFrames < 0 || badFrames < 0); ++frame) {
    world.Step(1.f / 60);
    // Gives the worker time between frames. With at least 1 ms a pass, 10000 passes allow ten
    // seconds or more.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GE(goodFrames, 1);  // resumed by the frame loop, never inside the call that started it
  ASSERT_GE(badFrames, 1);
  ASSERT_TRUE(goodBundle);
  EXPECT_EQ(goodBundle->LoadAsset<TextAsset>("hello")->Text(), "hello, world");
  EXPECT_FALSE(badBundle);
  EXPECT_TRUE(cap->Contains("Bundle " + bad + " not loaded", LogLevel::Error));
}

TEST_F(AssetBundleTest, OperationGivesNothingBeforeItIsDoneAndThenTheSameBundle) {
  const std::string path = Write("good", BundleFile::Encode(SampleEntries()));
  auto op = AssetBundle::LoadFromFileAsync(path);
  while (!op->IsDone()) std::this_thread::yield();
  EXPECT_FLOAT_EQ(op->Progress(), 1.f);
  // Asking for the result does not hand it over for good: the second call must give the same
  // pointer while the first is still held.
  auto first = op->Bundle();
  EXPECT_TRUE(first);
  EXPECT_EQ(op->Bundle(), first);
}

// A start-up reads every bundle ahead at once: each read ends with its own result, the failed ones beside the
// good ones (and, were reads ever to take turns, a failed one must give its turn back like a good one).
TEST_F(AssetBundleTest, ManyReadsAtOnceAllFinishWithTheirOwnBundleFailuresAmongThem) {
  std::vector<uint8_t> corrupt = BundleFile::Encode(SampleEntries());
  corrupt[corrupt.size() / 3] ^= 1;
  struct Case {
    std::string path;
    std::string text;  // empty: the read fails
  };
  std::vector<Case> cases;
  // Indexes 0, 3 and 6 are corrupt, 1, 4 and 7 name files that don't exist, and 2, 5 and 8 are
  // good. Each good bundle holds its own number as text, so a result delivered to the wrong
  // operation shows up.
  for (int i = 0; i < 9; ++i) {
    const std::string name = "many" + std::to_string(i);
    if (i % 3 == 0) {
      cases.push_back({Write(name, corrupt), ""});
    } else if (i % 3 == 1) {
      cases.push_back({(dir / (name + "_absent")).string(), ""});
    } else {
      const std::string text = "bundle " + std::to_string(i);
      cases.push_back({Write(name, BundleFile::Encode({{"hello", "Text", Bytes(text)}})), text});
    }
  }
  ScopedLogCapture cap;
  std::vector<std::shared_ptr<BundleLoadOperation>> ops;
  // All nine are started before the first wait; waiting inside this loop would make them run one
  // after another.
  for (const Case& c : cases) ops.push_back(AssetBundle::LoadFromFileAsync(c.path));
  // Waits in starting order, whatever order the reads finish in.
  for (size_t i = 0; i < ops.size(); ++i) {
    ops[i]->Wait();
    ASSERT_TRUE(ops[i]->IsDone()) << cases[i].path;
    std::shared_ptr<AssetBundle> bundle = ops[i]->Bundle();
    if (cases[i].text.empty()) {
      EXPECT_FALSE(bundle) << cases[i].path;
    } else {
      ASSERT_TRUE(bundle) << cases[i].path;
      EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->Text(), cases[i].text);
    }
  }
}

// Entries are views into one buffer; a built entry's pages go back to the system, its neighbours' must not.
TEST_F(AssetBundleTest, EntriesSpanningPagesBuildInAnyOrderAfterTheirNeighboursWereBuilt) {
  // The x of each vertex is its index and the y is the seed, so a single vertex tells both which
  // mesh it came from and whether its place is right. The 3000 vertices form 1000 separate
  // triangles, the last one using 2997, 2998 and 2999.
  auto big = [](uint8_t seed) {
    MeshData m;
    for (int i = 0; i < 3000; ++i) m.positions.push_back({static_cast<float>(i), static_cast<float>(seed), 0});
    for (uint32_t i = 0; i + 2 < 3000; i += 3) m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
    return AssetCodec::EncodeMesh(m);
  };
  std::vector<BundleEntry> entries = {
      {"a", "Mesh", big(1)}, {"b", "Text", Bytes("between")}, {"c", "Mesh", big(3)}, {"d", "Mesh", big(4)}};
  auto bundle = AssetBundle::LoadFromFile(Write("pages", BundleFile::Encode(entries)));
  ASSERT_TRUE(bundle);
  // "c" is built first, from the middle of the buffer, then the meshes on either side. The short
  // text "b" lies between two meshes and is read last, when both have been built and their pages
  // may be gone.
  for (const char* name : {"c", "a", "d"}) {
    auto mesh = bundle->LoadAsset<Mesh>(name);
    ASSERT_TRUE(mesh) << name;
    ASSERT_EQ(mesh->VertexCount(), 3000u);
    // Seeds follow the letters: 'c' - 'a' + 1 is 3, so the last vertex of "c" is (2999, 3, 0). The
    // last vertex is the one nearest the end of the positions, where a page released too early
    // would show.
    EXPECT_EQ(mesh->Vertices()[2999], Vec3(2999, static_cast<float>(name[0] - 'a' + 1), 0)) << name;
  }
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("b")->Text(), "between");
  EXPECT_EQ(bundle->LoadAsset<Mesh>("a"), bundle->LoadAsset<Mesh>("a")) << "built once, then shared";
}

TEST(BundleBytesTest, ReleaseGivesBackOnlyWholePagesInsideTheRange) {
  // Asked of the system because page sizes differ between machines; the offsets below are all
  // worked out from it.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  auto bytes = BundleBytes::Allocate(4 * page);
  ASSERT_TRUE(bytes);
  // Filled with a value other than zero, so that a page given back, which reads as zero
  // afterwards, can be told from one that was kept.
  std::fill(bytes->Data(), bytes->Data() + bytes->Size(), uint8_t{7});
  // From the middle of page 0 to the middle of page 3: pages 1 and 2 are wholly inside.
  bytes->Release(bytes->Span().subspan(page / 2, 3 * page));
  // With pages of 4096 bytes the range covers 2048 to 14335. Bytes 4096 to 12287 must now read as
  // zero, while 4095 and 12288, just outside the whole pages, must still hold 7 even though they
  // were in the range.
  const auto span = bytes->Span();
  EXPECT_EQ(span[page / 2], 7);
  EXPECT_EQ(span[page - 1], 7);
  EXPECT_EQ(span[page], 0);
  EXPECT_EQ(span[3 * page - 1], 0);
  EXPECT_EQ(span[3 * page], 7);
  EXPECT_EQ(span[4 * page - 1], 7);
  // A range from elsewhere is ignored.
  std::vector<uint8_t> other(2 * page, 1);
  bytes->Release(other);
  EXPECT_EQ(span[0], 7);
  // A size of zero still gives an object, so a null result need not be expected for an empty
  // buffer.
  EXPECT_TRUE(BundleBytes::Allocate(0));
}

}  // namespace
}  // namespace engine
