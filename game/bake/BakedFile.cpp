/*
 * Converts baked pictures between memory, JSON and files. Writing goes from ToJson through Format,
 * which lays out the text, and BakedFileText and WriteBakedFile share that path so their output
 * matches. Reading parses the file without exceptions and hands the document to FromJson, which
 * checks the header first and then the pieces one by one. One bad piece rejects the whole
 * document, so a caller doesn't get a picture with holes.
 */
#include "game/bake/BakedFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace baker {
namespace {

// Six decimals is far below a pixel of any picture and keeps the file short and stable.
double Round6(float v) {
  // Rounding in double drops the float's noise: 0.1f widens to about 0.1000000015 and is written
  // as 0.1. A tiny negative such as -0.0000001 rounds to -0.0, which the next line turns into
  // plain 0.0.
  const double r = std::round(static_cast<double>(v) * 1e6) / 1e6;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}

nlohmann::ordered_json Vec(const glm::vec3& v) {
  return nlohmann::ordered_json::array({Round6(v.x), Round6(v.y), Round6(v.z)});
}

// On failure `out` may already hold some of the components, so callers must discard it.
bool ReadVec(const nlohmann::json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Header fields pretty, one piece per line: readable, diffable, and not thousands of lines long.
std::string Format(const nlohmann::ordered_json& doc) {
  nlohmann::ordered_json head = doc;
  head.erase("pieces");
  std::string text = head.dump(2);
  // Cuts the closing brace off the dumped header so the pieces can be appended inside the same
  // object. This needs at least one header field, which ToJson provides, and makes "pieces" the
  // last key.
  text.erase(text.size() - 2);  // "\n}"
  text += ",\n  \"pieces\": [";
  const auto& pieces = doc["pieces"];
  for (size_t i = 0; i < pieces.size(); ++i) text += (i ? ",\n    " : "\n    ") + pieces[i].dump();
  text += pieces.empty() ? "]\n}" : "\n  ]\n}";
  return text;
}

}  // namespace

BakedPicture BakedFile::Picture() const {
  BakedPicture pic;
  pic.width = width;
  pic.height = height;
  pic.tris.reserve(pieces.size());
  for (const BakedPiece& p : pieces) {
    // Only x and y of the centre are used; its depth is dropped. The corners stay in the file's
    // units and are not scaled to the pixel width and height.
    const glm::vec2 c(p.centre.x, p.centre.y);
    BakedPicture::Tri t{c + glm::vec2(p.v[0]), c + glm::vec2(p.v[1]), c + glm::vec2(p.v[2]), {}};
    std::copy_n(p.rgba, 4, t.rgba);
    pic.tris.push_back(t);
  }
  return pic;
}

// The ordered JSON type keeps keys in the order they are added here, so equal data gives equal
// text. Reordering the fields changes the files written.
nlohmann::ordered_json ToJson(const BakedFile& f) {
  nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
  for (const BakedPiece& p : f.pieces) {
    pieces.push_back({{"centre", Vec(p.centre)},
                      {"vertices", nlohmann::ordered_json::array({Vec(p.v[0]), Vec(p.v[1]), Vec(p.v[2])})},
                      {"color", nlohmann::ordered_json::array({p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]})}});
  }
  nlohmann::ordered_json source = {{"kind", f.sourceKind}};
  // The key depends on the kind, and FromJson makes the same choice when reading; the two must
  // change together or the reference is lost.
  source[f.sourceKind == "emoji" ? "codepoint" : "path"] = f.sourceRef;
  return nlohmann::ordered_json{
      {"format", kBakedFormat}, {"version", kBakedVersion}, {"name", f.name},
      {"source", source},       {"seed", f.seed},           {"targetTriangles", f.targetTriangles},
      {"width", f.width},       {"height", f.height},       {"displacementRange", Round6(f.displacementRange)},
      {"pieces", pieces}};
}

std::optional<BakedFile> FromJson(const nlohmann::json& doc) {
  auto fail = [](const std::string& why) -> std::optional<BakedFile> {
    engine::Log::Error("baker: not a baked picture: " + why);
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("not an object");
  if (doc.value("format", std::string()) != kBakedFormat) return fail("wrong \"format\"");
  // A missing version reads as 0 and is refused like any other mismatch.
  if (doc.value("version", 0) != kBakedVersion) return fail("unsupported \"version\"");
  BakedFile f;
  try {
    f.name = doc.value("name", std::string());
    if (doc.contains("source") && doc["source"].is_object()) {
      const auto& s = doc["source"];
      f.sourceKind = s.value("kind", std::string());
      f.sourceRef = s.value(f.sourceKind == "emoji" ? "codepoint" : "path", std::string());
    }
    // Absent header fields take these defaults and are not an error; a field of the wrong type
    // makes value() throw, which the catch below turns into a failed load.
    f.seed = doc.value("seed", uint64_t{1});
    f.targetTriangles = doc.value("targetTriangles", 0);
    f.width = doc.value("width", 0);
    f.height = doc.value("height", 0);
    f.displacementRange = doc.value("displacementRange", 0.f);
  } catch (const nlohmann::json::exception&) {
    return fail("a header field has the wrong type");
  }
  if (!doc.contains("pieces") || !doc["pieces"].is_array()) return fail("no \"pieces\" array");
  for (const auto& jp : doc["pieces"]) {
    BakedPiece p{};
    // The number of pieces read so far is also the zero-based index of the current one, because
    // the first bad piece ends the loop.
    const std::string index = std::to_string(f.pieces.size());
    // The object test comes first since value() throws on anything else. A missing centre becomes
    // null, which ReadVec refuses as not being an array.
    if (!jp.is_object() || !ReadVec(jp.value("centre", nlohmann::json()), p.centre)) {
      return fail("piece " + index + " has no centre");
    }
    const nlohmann::json verts = jp.value("vertices", nlohmann::json());
    if (!verts.is_array() || verts.size() != 3 || !ReadVec(verts[0], p.v[0]) || !ReadVec(verts[1], p.v[1]) ||
        !ReadVec(verts[2], p.v[2])) {
      return fail("piece " + index + " needs three vertices");
    }
    const nlohmann::json col = jp.value("color", nlohmann::json());
    if (!col.is_array() || col.size() != 4) return fail("piece " + index + " has no colour");
    for (int k = 0; k < 4; ++k) {
      if (!col[k].is_number_integer() || col[k].get<int>() < 0 || col[k].get<int>() > 255) {
        return fail("piece " + index + " has a colour outside 0-255");
      }
      p.rgba[k] = static_cast<uint8_t>(col[k].get<int>());
    }
    f.pieces.push_back(p);
  }
  return f;
}

std::string BakedFileText(const BakedFile& file) { return Format(ToJson(file)) + '\n'; }

bool WriteBakedFile(const std::string& path, const BakedFile& file) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::Log::Error("baker: cannot write '" + path + "'");
    return false;
  }
  out << Format(ToJson(file)) << '\n';
  // Closing flushes the buffered text, so a failure such as a full disk may show only now; the
  // stream has to be tested after this, not before.
  out.close();
  if (!out) {
    engine::Log::Error("baker: writing '" + path + "' failed");
    return false;
  }
  return true;
}

std::optional<BakedFile> ReadBakedFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("baker: cannot open '" + path + "'");
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    engine::Log::Error("baker: '" + path + "' is not valid JSON");
    return std::nullopt;
  }
  return FromJson(doc);
}

}  // namespace baker
