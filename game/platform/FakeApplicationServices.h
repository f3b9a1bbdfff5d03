/*
 * Lets tests see which addresses got past UrlPolicy and set what the platform queries answer,
 * through plain public members.
 */
#pragma once
// Test double of the application services: records the addresses it is asked to open.
#include <string>
#include <vector>

#include "game/platform/ApplicationServices.h"
#include "game/platform/UrlPolicy.h"

namespace Vantora {

class FakeApplicationServices final : public ApplicationServices {
 public:
  bool OpenURL(const std::string& url) override {
    // An address has to pass just one of the two checks; one that passes neither is refused and
    // leaves no entry in opened.
    if (!UrlPolicy::IsOpenable(url) && !UrlPolicy::IsOpenableLocalFolder(url)) return false;
    opened.push_back(url);
    return true;
  }
  std::string Platform() const override { return platform; }
  std::string ApplicationIdentifier() const override { return applicationId; }
  std::string SystemLanguage() const override { return systemLanguage; }

  std::vector<std::string> opened;
  std::string platform = "Android";
  std::string applicationId = "com.example.test";
  std::string systemLanguage = "English";
};

}  // namespace Vantora
