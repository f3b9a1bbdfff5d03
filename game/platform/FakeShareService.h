#pragma once
// Test double of the share sheet: records each call and the picture's bytes at the time of the call.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/platform/ShareService.h"

namespace Vantora {

class FakeShareService final : public ShareService {
 public:
  struct Call {
    std::filesystem::path picture;
    std::string packUID;
    std::string puzzleUID;
    std::vector<char> bytes;
  };

  ShareResult ShareImage(const std::filesystem::path& picture, const std::string& packUID,
                         const std::string& puzzleUID) override {
    std::ifstream in(picture, std::ios::binary);
    calls.push_back({picture, packUID, puzzleUID, {std::istreambuf_iterator<char>(in), {}}});
    return {succeed, succeed ? savedTo : std::filesystem::path()};
  }
  bool OpenSharedFolder() override {
    ++foldersOpened;
    return succeed;
  }

  bool succeed = true;
  std::filesystem::path savedTo = "/tmp/shared.png";
  std::vector<Call> calls;
  int foldersOpened = 0;
};

}  // namespace Vantora
