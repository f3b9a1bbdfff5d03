/*
 * Encodes small meshes and textures, damages the bytes, and checks that AssetCodec either returns
 * an asset or returns nothing and puts a reason in the error string. Meshes and textures are
 * tested as binary data whose header has to agree with the length that follows it. Materials are
 * decoded from JSON text and get their textures through a resolver passed in by the caller. The
 * mesh faults are poked in at fixed byte offsets, so those cases depend on both the encoded layout
 * and the shape of the sample triangle.
 */
#include "engine/assets/AssetCodec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The byte offsets used in InconsistentMeshBytesAreRefused count on exactly three positions here;
// adding a vertex moves the indices and the poke would hit something else.
MeshData Triangle() {
  MeshData m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.indices = {0, 1, 2};
  m.uvs = {{0, 0}, {1, 0}, {0, 1}};
  return m;
}

// Overwrites four bytes in the machine's own byte order. memcpy is used because the offset need
// not be aligned for a uint32_t. Nothing checks the range, so at + 4 must not exceed the vector's
// size.
void PokeU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

TEST(AssetCodecTest, MeshKeepsUVsAndSkipsColoursOfTheWrongCount) {
  MeshData m = Triangle();
  m.colors = {{1, 2, 3, 4}};  // not one per vertex: not stored
  std::string error;
  auto mesh = AssetCodec::DecodeMesh("tri", AssetCodec::EncodeMesh(m), error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->UVs().size(), 3u);
  EXPECT_TRUE(mesh->Colors32().empty());
}

// Empty arrays have no storage; decoding them must not hand a null pointer to a copy (UBSan stops the run).
TEST(AssetCodecTest, EmptyMeshRoundTrips) {
  std::string error;
  auto mesh = AssetCodec::DecodeMesh("empty", AssetCodec::EncodeMesh(MeshData{}), error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_TRUE(mesh->UVs().empty());
  EXPECT_TRUE(mesh->Colors32().empty());
}

TEST(AssetCodecTest, InconsistentMeshBytesAreRefused) {
  const std::vector<uint8_t> good = AssetCodec::EncodeMesh(Triangle());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<Case> cases;
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 4), "does not match its header"});
  cases.push_back({"empty", {}, "does not match its header"});
  std::vector<uint8_t> huge = good;
  PokeU32(huge, 0, 0xFFFFFFFF);  // a vertex count no file could hold
  cases.push_back({"absurd vertex count", huge, "does not match its header"});
  std::vector<uint8_t> index = good;
  // The offset is 12 bytes of header, 3 positions of 12 bytes each, then 4 bytes to step over the
  // first index: 12 + 36 + 4 = 52.
  PokeU32(index, 12 + 3 * 12 + 4, 7);  // second index past the three vertices
  cases.push_back({"index past the vertices", index, "mesh index 7 past its 3 vertices"});
  // The encoder writes two indices without complaint, so the refusal has to come from the decoder.
  MeshData two = Triangle();
  two.indices = {0, 1};
  cases.push_back({"index count not a multiple of three", AssetCodec::EncodeMesh(two), "not a multiple of three"});
  std::vector<uint8_t> flags = good;
  // Replaces the whole word at byte 8, leaving bit 3 as the only one set.
  PokeU32(flags, 8, 8);
  cases.push_back({"unknown flag", flags, "does not match its header"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AssetCodec::DecodeMesh("m", c.bytes, error));
    // Looks for a part of the message, so the decoder is free to put more text around it.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AssetCodecTest, TextureSizeMustMatchItsPixels) {
  TextureData t;
  t.width = 2;
  t.height = 2;
  // Four pixels fit 2 x 2. Dropping a single byte after encoding is enough to make the data
  // disagree with the header.
  t.pixels.resize(4);
  std::vector<uint8_t> bytes = AssetCodec::EncodeTexture(t);
  std::string error;
  EXPECT_TRUE(AssetCodec::DecodeTexture("t", bytes, error));
  bytes.pop_back();
  EXPECT_FALSE(AssetCodec::DecodeTexture("t", bytes, error));
  EXPECT_NE(error.find("does not match its header"), std::string::npos);
}

TEST(AssetCodecTest, MaterialFaultsAreNamed) {
  auto checker = std::make_shared<Texture2D>(2, 2);
  // Both the type and the name must match; a null pointer is how a resolver says that it found
  // nothing, which the last case below relies on.
  const AssetResolver assets = [&](const std::type_info& type, const std::string& name) -> std::shared_ptr<Asset> {
    return type == typeid(Texture2D) && name == "checker" ? checker : nullptr;
  };
  std::string error;
  auto ok = AssetCodec::DecodeMaterial(
      "m", Bytes(R"({"shader": "UI/Sprite", "renderQueue": 3000, "textures": {"_MainTex": "checker"}})"), assets,
      error);
  ASSERT_TRUE(ok) << error;
  // Compares pointers: the material has to hold the very texture that the resolver returned.
  EXPECT_EQ(ok->GetTexture("_MainTex"), checker);
  EXPECT_EQ(ok->RenderQueue(), 3000);

  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not a JSON object"},
      {R"({"floats": {}})", "expected \"shader\""},
      {R"({"shader": "Unlit/VertexColor", "float": {}})", "unknown key \"float\""},
      {R"({"shader": "Unlit/VertexColor", "floats": {"_X": "one"}})", "material.floats._X: expected a number"},
      {R"({"shader": "Unlit/VertexColor", "colors": {"_Color": [1, 2]}})", "material.colors._Color"},
      {R"({"shader": "Unlit/VertexColor", "textures": {"_MainTex": "nothing"}})",
       "texture \"nothing\" does not resolve"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // Without this, a message left by the previous case could satisfy the check for this one.
    error.clear();
    EXPECT_FALSE(AssetCodec::DecodeMaterial("m", Bytes(text), assets, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
