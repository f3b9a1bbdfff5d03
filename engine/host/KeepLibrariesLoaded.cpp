#include "engine/host/KeepLibrariesLoaded.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORA_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTORA_LEAK_CHECKER 1
#endif

#if defined(VANTORA_LEAK_CHECKER) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

void KeepLibrariesLoaded() {
#if defined(VANTORA_LEAK_CHECKER) && defined(__linux__)
  std::vector<std::string> paths;  // gathered first: the loader is locked while it lists its libraries
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  // Opening a loaded library again with these flags loads nothing; it only marks the library as kept.
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine
