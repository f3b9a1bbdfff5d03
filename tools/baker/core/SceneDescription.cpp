/*
 * Reads a scene file into a SceneDescription and checks it strictly: unknown keys, wrong types and
 * values out of range are all faults. ReadSceneDescription loads the text and
 * ParseSceneDescription walks the JSON, with one Reader passed through the helpers to hold the
 * first fault. A recorded fault, not a helper's return value, decides the outcome: it is logged
 * once and no scene is returned. Optional keys that are absent leave the struct's defaults in
 * place.
 */
#include "tools/baker/core/SceneDescription.h"

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "tools/baker/core/EmojiSource.h"

namespace baker {
namespace {

using nlohmann::json;

// "subjects[0]" and "size" give "subjects[0].size"; a key at the top level stands alone.
std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

// The first fault wins; every reader below returns false once one is recorded.
struct Reader {
  // Names the source at the front of the message, such as the file's path.
  std::string where;
  std::string error;

  // Returns false so that a reader can record a fault and leave in one statement. Later faults
  // don't replace the first.
  bool Fail(const std::string& path, const std::string& problem) {
    if (error.empty()) error = where + ": " + (path.empty() ? std::string() : path + ": ") + problem;
    return false;
  }
  // Also proves that j is an object, so call it before looking up keys. A misspelt optional key is
  // reported instead of silently leaving the default.
  bool OnlyKeys(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
    if (!j.is_object()) return Fail(path, "expected an object");
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) return Fail(path, "unknown key \"" + key + "\"");
    }
    return true;
  }
  // An absent key is fine and leaves `out` as it was, so the caller must set the default first.
  bool Number(const json& j, const char* key, const std::string& path, float lo, float hi, float& out) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_number()) return Fail(Join(path, key), "expected a number");
    const double d = v.get<double>();
    // Checked as a double, before narrowing to float; the negated form also turns down NaN.
    if (!(d >= lo && d <= hi)) {
      std::ostringstream range;
      range << "expected a number from " << lo << " to " << hi;
      return Fail(Join(path, key), range.str());
    }
    out = static_cast<float>(d);
    return true;
  }
  // Unlike Number, a missing key is a fault here.
  bool Colour(const json& j, const char* key, const std::string& path, uint8_t out[4]) {
    if (!j.contains(key)) return Fail(path, std::string("missing \"") + key + "\"");
    const json& v = j[key];
    if (!v.is_string() || !ParseHexColour(v.get<std::string>(), out))
      return Fail(Join(path, key), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return true;
  }
};

bool ReadShape(Reader& r, const json& backdrop, BackdropShape& out) {
  if (!backdrop.contains("shape")) return true;
  const json& v = backdrop["shape"];
  // A value that isn't a string ends in the same error as an unknown name.
  const std::string s = v.is_string() ? v.get<std::string>() : std::string();
  if (s == "none")
    out = BackdropShape::None;
  else if (s == "circle")
    out = BackdropShape::Circle;
  else if (s == "square")
    out = BackdropShape::Square;
  else if (s == "rounded")
    out = BackdropShape::Rounded;
  else
    return r.Fail("backdrop.shape", "expected \"none\", \"circle\", \"square\" or \"rounded\"");
  return true;
}

bool ReadBands(Reader& r, const json& backdrop, std::vector<SceneBand>& out) {
  if (!backdrop.contains("bands")) return true;
  const json& bands = backdrop["bands"];
  if (!bands.is_array()) return r.Fail("backdrop.bands", "expected an array");
  if (bands.size() > kMaxSceneBands)
    return r.Fail("backdrop.bands", "at most " + std::to_string(kMaxSceneBands) + " bands");
  for (size_t i = 0; i < bands.size(); ++i) {
    const std::string path = "backdrop.bands[" + std::to_string(i) + "]";
    const json& b = bands[i];
    SceneBand band;
    // The order matters: OnlyKeys has to establish that this is an object before the others look
    // into it, and the chain stops at the first fault.
    if (!r.OnlyKeys(b, path, {"colour", "from", "to", "wave", "waves"}) || !r.Colour(b, "colour", path, band.rgba) ||
        !r.Number(b, "from", path, 0.f, 1.f, band.from) || !r.Number(b, "to", path, 0.f, 1.f, band.to) ||
        !r.Number(b, "wave", path, 0.f, 0.25f, band.wave) || !r.Number(b, "waves", path, 0.f, 16.f, band.waves))
      return false;
    // Compared after defaults are filled in, so a band that gives only one of the two can fail as
    // well. Equal values fail too, as the band would have no height.
    if (band.from >= band.to) return r.Fail(path, "\"from\" must be above \"to\"");
    out.push_back(band);
  }
  return true;
}

bool ReadSubjects(Reader& r, const json& doc, std::vector<SceneSubject>& out) {
  if (!doc.contains("subjects") || !doc["subjects"].is_array() || doc["subjects"].empty())
    return r.Fail("subjects", "expected an array of at least one subject");
  const json& subjects = doc["subjects"];
  if (subjects.size() > kMaxSceneSubjects)
    return r.Fail("subjects", "at most " + std::to_string(kMaxSceneSubjects) + " subjects");
  for (size_t i = 0; i < subjects.size(); ++i) {
    const std::string path = "subjects[" + std::to_string(i) + "]";
    const json& s = subjects[i];
    SceneSubject subject;
    if (!r.OnlyKeys(s, path, {"emoji", "at", "size", "flip"})) return false;
    // A missing key, a non-string and an unreadable code point all end up as nothing and share one
    // message.
    const std::optional<uint32_t> cp =
        s.contains("emoji") && s["emoji"].is_string() ? ParseCodepoint(s["emoji"].get<std::string>()) : std::nullopt;
    if (!cp) return r.Fail(path + ".emoji", "expected a code point such as \"1F3E0\"");
    subject.codepoint = *cp;
    const json* at = s.contains("at") ? &s["at"] : nullptr;
    // Each test relies on the ones before it: the elements are touched only once there is an array
    // of exactly two.
    if (!at || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() || !(*at)[1].is_number())
      return r.Fail(path + ".at", "expected [x, y]");
    subject.x = (*at)[0].get<float>();
    subject.y = (*at)[1].get<float>();
    if (!(subject.x >= 0.f && subject.x <= 1.f && subject.y >= 0.f && subject.y <= 1.f))
      return r.Fail(path + ".at", "expected x and y from 0 to 1");
    if (!r.Number(s, "size", path, 0.05f, 1.f, subject.size)) return false;
    if (s.contains("flip")) {
      if (!s["flip"].is_boolean()) return r.Fail(path + ".flip", "expected true or false");
      subject.flip = s["flip"].get<bool>();
    }
    out.push_back(subject);
  }
  return true;
}

}  // namespace

// Digits are gathered in a local copy, so `out` is untouched when the text is rejected.
bool ParseHexColour(std::string_view text, uint8_t out[4]) {
  // Either length leaves whole pairs after the '#', so the inner loop can't run past the end.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts opaque and is overwritten only by the nine-character form.
  uint8_t c[4] = {0, 0, 0, 255};
  for (size_t i = 1; i < text.size(); i += 2) {
    int byte = 0;
    for (size_t k = i; k < i + 2; ++k) {
      const int ch = std::tolower(static_cast<unsigned char>(text[k]));
      if (!std::isxdigit(ch)) return false;
      // "80" gives 8 * 16 + 0 = 128, and "ff" gives 15 * 16 + 15 = 255.
      byte = byte * 16 + (ch <= '9' ? ch - '0' : ch - 'a' + 10);
    }
    // Positions 1, 3, 5 and 7 map to channels 0 to 3.
    c[(i - 1) / 2] = static_cast<uint8_t>(byte);
  }
  std::copy_n(c, 4, out);
  return true;
}

// Accepts 1 to 64 lower-case ASCII letters, digits and underscores, so an accepted name holds no
// dot, slash or space.
bool IsSceneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char ch : name) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
  }
  return true;
}

std::optional<SceneDescription> ParseSceneDescription(std::string_view text, const std::string& where) {
  Reader r{where, {}};
  SceneDescription scene;
  if (text.size() > kMaxSceneFileBytes) {
    r.Fail("", "larger than " + std::to_string(kMaxSceneFileBytes) + " bytes");
  } else {
    // The last argument turns exceptions off; bad text gives a discarded value instead, tested
    // next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
      r.Fail("", "not JSON");
    } else if (r.OnlyKeys(doc, "", {"comment", "size", "backdrop", "subjects"})) {
      float size = static_cast<float>(scene.size);
      // Fractions are cut off, so 512.7 becomes 512.
      if (r.Number(doc, "size", "", 64.f, 2048.f, size)) scene.size = static_cast<int>(size);
      if (doc.contains("backdrop")) {
        const json& b = doc["backdrop"];
        if (r.OnlyKeys(b, "backdrop", {"shape", "colour", "bands"}) && ReadShape(r, b, scene.shape)) {
          // Any shape but none needs a colour, and that includes the default shape when the key is
          // absent. With none, a colour is allowed but not read.
          if (scene.shape != BackdropShape::None) r.Colour(b, "colour", "backdrop", scene.backdrop);
          // The result can be ignored because a fault stays in r.error, which is tested below.
          ReadBands(r, b, scene.bands);
        }
      }
      if (r.error.empty()) ReadSubjects(r, doc, scene.subjects);
    }
  }
  if (!r.error.empty()) {
    engine::Log::Error("baker: " + r.error);
    return std::nullopt;
  }
  return scene;
}

std::optional<SceneDescription> ReadSceneDescription(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("baker: cannot read the scene '" + path + "'");
    return std::nullopt;
  }
  // Room for one byte over the limit: a larger file then fails the size check in
  // ParseSceneDescription without being read whole.
  std::string text(kMaxSceneFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer is the normal case, so the byte count, not the stream state,
  // says how much text there is.
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseSceneDescription(text, path);
}

}  // namespace baker
