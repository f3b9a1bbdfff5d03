#pragma once
// How data files find the assets they name: by type and name, null when there is none.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Asset.h"

namespace engine {

using AssetResolver = std::function<std::shared_ptr<Asset>(const std::type_info& type, const std::string& name)>;

}  // namespace engine
