#include "game/assets/AssetBundlesDownloadHandler.h"

#include "engine/log/Log.h"

namespace Vantora {

engine::Routine AssetBundlesDownloadHandler::LoadBundlesFromCache(AddBundleCallback /*addNewBundle*/,
                                                                  engine::Action /*noCacheCallback*/) {
  co_return;
}

engine::Routine AssetBundlesDownloadHandler::LoadAssetBundle(std::string bundle,
                                                             engine::Action /*onDownloadComplete*/) {
  engine::Log::Warning("Bundle " + bundle + " is not packaged and cannot be downloaded in this build");
  co_return;
}

}  // namespace Vantora
