// Bundle bytes from outside. Raw inputs exercise the container's checks; structured ones are packed into a
// valid container first, so the fuzzer reaches every asset decoder behind its checksums.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/log/Log.h"
#include "engine/render/RenderComponents.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    engine::RegisterRenderComponents();
    return true;
  }();
  (void)ready;
  static const char* kTags[] = {"Text",     "AudioClip",      "Mesh",  "Texture2D",
                                "Material", "ObjectTemplate", "Scene", "BundleManifest"};
  vantora_fuzz::FuzzInput in(data, size);
  std::vector<uint8_t> bytes;
  if (in.Byte() % 2 == 0) {
    bytes = in.Rest();
  } else {
    std::vector<engine::BundleEntry> entries;
    while (!in.Empty() && entries.size() < 16) {
      engine::BundleEntry e;
      e.type = kTags[in.Byte() % 8];
      e.name = in.Text(in.Byte() % 12);
      e.data = in.Bytes(in.U16());
      entries.push_back(std::move(e));
    }
    bytes = engine::BundleFile::Encode(std::move(entries));
  }
  auto bundle = engine::AssetBundle::LoadFromMemory(bytes, "fuzz");
  if (!bundle) return 0;
  for (const auto& name : bundle->GetAllAssetNames()) bundle->LoadAsset(typeid(engine::Asset), name);
  return 0;
}
