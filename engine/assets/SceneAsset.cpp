/*
 * Loads scene documents and turns them into live objects on request. Reading checks the outer keys
 * first, then builds all the roots once as a trial and drops them, keeping only the JSON, the
 * origin and the resolver. BuildInto repeats that build from the kept data, and RegisterWith hands
 * the world a callback that runs it.
 */
#include "engine/assets/SceneAsset.h"

#include "engine/assets/TemplateReader.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<SceneAsset> SceneAsset::Read(const Json& document, const std::string& origin, AssetResolver assets,
                                             std::vector<std::string>* errors) {
  std::vector<std::string> found;
  auto fail = [&](const std::string& message) { found.push_back(message); };
  if (!document.is_object()) {
    fail("(document): expected an object");
  } else {
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "format" && it.key() != "version" && it.key() != "name" && it.key() != "roots")
        fail("(document): unknown key \"" + it.key() + "\"");
    // A missing key yields a null value here, which is unequal to the constant, so absent and
    // wrong values share one message.
    if (document.value("format", Json()) != kSceneFormat)
      fail(std::string("format: expected \"") + kSceneFormat + "\"");
    if (document.value("version", Json()) != kTemplateFormatVersion)
      fail("version: expected " + std::to_string(kTemplateFormatVersion));
    auto name = document.find("name");
    if (name == document.end() || !name->is_string() || name->get<std::string>().empty())
      fail("name: expected the scene's name");
    if (!document.contains("roots")) fail("roots: missing");
  }
  // Stops before the roots are read: the const lookup of "roots" below needs the key to exist.
  if (!found.empty()) {
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    TemplateReader::Report(found, origin, "Scene");
    return nullptr;
  }
  bool ok = false;
  // The returned objects are dropped at once; only the verdict counts. ReadRoots logs and copies
  // its own errors, so nothing is reported again here.
  TemplateReader::ReadRoots(document["roots"], "roots", origin, assets, ok, errors);
  if (!ok) return nullptr;
  auto scene = std::make_shared<SceneAsset>();
  scene->sceneName_ = document["name"].get<std::string>();
  scene->name = scene->sceneName_;
  scene->origin_ = origin;
  scene->roots_ = document["roots"];
  scene->assets_ = std::move(assets);
  return scene;
}

std::shared_ptr<SceneAsset> SceneAsset::ReadText(std::string_view text, const std::string& origin, AssetResolver assets,
                                                 std::vector<std::string>* errors) {
  const Json doc = TemplateReader::ParseText(text, origin, errors);
  if (doc.is_discarded()) return nullptr;
  return Read(doc, origin, std::move(assets), errors);
}

bool SceneAsset::BuildInto(World& world) const {
  bool ok = false;
  auto roots = TemplateReader::ReadRoots(roots_, "roots", origin_, assets_, ok);
  if (!ok) {
    Log::Error("Scene \"" + sceneName_ + "\" could not be built from " + origin_);
    return false;
  }
  // Adoption starts only after every root has been built, so a failed build adds nothing to the
  // world.
  for (auto& r : roots) world.Adopt(std::move(r));
  return true;
}

void SceneAsset::RegisterWith(World& world) {
  // The asset must already be owned by a shared_ptr, or shared_from_this throws.
  world.RegisterScene(sceneName_, [self = shared_from_this()](World& w) { self->BuildInto(w); });
}

}  // namespace engine
