#pragma once
// Settings of the desktop services, from "services.json" in the data folder (all optional), with the command
// line over them. The analytics developer key is read from the file or from VANTORA_ANALYTICS_KEY, never from
// the command line (where other users of the machine could see it), and is never logged.
//
//   {"analytics": {"collector": "https://…/events", "developerKey": "…", "queueLimit": 10000},
//    "content": {"redirectHosts": ["cdn.example.org"]},
//    "ads": {"loadSeconds": 2, "fill": "always" | "fail" | "never", "videoSeconds": 5},
//    "storePage": "https://…", "contentServer": "https://…", "connectivityCheck": "https://…",
//    "termsOfUse": "https://…", "privacyPolicy": "https://…"}
// An empty address keeps the game's default (the content server: the local one; the connectivity check: the
// content server; both pages: the privacy page of the publisher's site). --content-server wins over the file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace vantora_app {

struct ServiceSettings {
  static constexpr const char* kFileName = "services.json";
  static constexpr uintmax_t kMaxFileBytes = 64 * 1024;

  std::string collectorUrl;
  std::string developerKey;
  // Events kept for the collector while it is out of reach; the oldest go beyond it.
  size_t analyticsQueueLimit = 10000;
  // Hosts other than the content server's that its answers may redirect to.
  std::vector<std::string> contentRedirectHosts;
  float adLoadSeconds = 2.f;
  std::string adFill = "always";
  float adVideoSeconds = 5.f;
  std::string storePage = "https://tallowbrook.example/vantora/";
  std::string contentServer;
  std::string connectivityCheck;
  std::string termsOfUse;
  std::string privacyPolicy;

  // A missing file gives the defaults; an unreadable one is logged and gives the defaults too.
  static ServiceSettings Load(const std::filesystem::path& dataFolder, const AppOptions& options);
};

}  // namespace vantora_app
