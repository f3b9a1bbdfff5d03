/*
 * Merges the service settings from the struct's defaults, the JSON file, one environment variable
 * and the command-line options, each later source winning over the earlier ones. The small readers
 * return the fallback for an absent key and throw for a value of the wrong kind or range. Load
 * collects the file's values in a separate object and adopts it only when every check has passed,
 * so one bad value drops the whole file, not just that entry.
 */
#include "app/ServiceSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace vantora_app {

namespace {

constexpr size_t kMaxText = 2048;

// A key that is present with an empty text replaces the fallback; only an absent key keeps it. The
// limit counts bytes, so non-ASCII text reaches it with fewer characters.
std::string Text(const nlohmann::json& parent, const char* key, const std::string& fallback) {
  if (!parent.is_object() || !parent.contains(key)) return fallback;
  const auto& v = parent.at(key);
  if (!v.is_string() || v.get_ref<const std::string&>().size() > kMaxText)
    throw std::runtime_error(std::string("\"") + key + "\" must be a text of at most 2048 bytes");
  return v.get<std::string>();
}

float Seconds(const nlohmann::json& parent, const char* key, float fallback) {
  if (!parent.is_object() || !parent.contains(key)) return fallback;
  const auto& v = parent.at(key);
  // Comparisons with NaN are false, so the range tests alone would let it through; isfinite closes
  // that gap. Both 0 and 3600 are accepted.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 3600)
    throw std::runtime_error(std::string("\"") + key + "\" must be seconds between 0 and 3600");
  return v.get<float>();
}

size_t Count(const nlohmann::json& parent, const char* key, size_t fallback, size_t most) {
  if (!parent.is_object() || !parent.contains(key)) return fallback;
  const auto& v = parent.at(key);
  // The signed test comes first, so zero and negatives are refused before the value is read as
  // unsigned, where -1 would turn into a huge number. With a limit of 1000000, 1000001 fails the
  // second test.
  if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<uint64_t>() > most)
    throw std::runtime_error(std::string("\"") + key + "\" must be a whole number from 1 to " + std::to_string(most));
  return v.get<size_t>();
}

// An absent list means no hosts. At most 32 entries are taken, each of 1 to 253 bytes.
std::vector<std::string> Hosts(const nlohmann::json& parent, const char* key) {
  std::vector<std::string> hosts;
  if (!parent.is_object() || !parent.contains(key)) return hosts;
  const auto& v = parent.at(key);
  if (!v.is_array() || v.size() > 32) throw std::runtime_error(std::string("\"") + key + "\" must be a list of hosts");
  for (const auto& h : v) {
    if (!h.is_string() || h.get_ref<const std::string&>().empty() || h.get_ref<const std::string&>().size() > 253)
      throw std::runtime_error(std::string("\"") + key + "\" must list host names");
    hosts.push_back(h.get<std::string>());
  }
  return hosts;
}

bool IsFill(const std::string& fill) { return fill == "always" || fill == "fail" || fill == "never"; }

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataFolder, const AppOptions& options) {
  ServiceSettings s;
  const std::filesystem::path file = dataFolder / kFileName;
  std::error_code ec;
  // The error_code overload does not throw: a path that cannot be examined counts as absent and
  // leaves the defaults without a log entry.
  if (std::filesystem::exists(file, ec)) {
    try {
      // The size is checked before parsing, so an oversized file is never loaded into memory.
      if (std::filesystem::file_size(file) > kMaxFileBytes) throw std::runtime_error("the file is too large");
      std::ifstream in(file, std::ios::binary);
      const nlohmann::json j = nlohmann::json::parse(in);
      if (!j.is_object()) throw std::runtime_error("not an object");
      ServiceSettings read;
      // Stands in for an absent section and must outlive the references below that may bind to it.
      // A section that is present but not an object also yields its fallbacks rather than an
      // error.
      const nlohmann::json none = nlohmann::json::object();
      const nlohmann::json& analytics = j.contains("analytics") ? j.at("analytics") : none;
      const nlohmann::json& ads = j.contains("ads") ? j.at("ads") : none;
      read.collectorUrl = Text(analytics, "collector", read.collectorUrl);
      read.developerKey = Text(analytics, "developerKey", read.developerKey);
      read.analyticsQueueLimit = Count(analytics, "queueLimit", read.analyticsQueueLimit, 1000000);
      const nlohmann::json& content = j.contains("content") ? j.at("content") : none;
      read.contentRedirectHosts = Hosts(content, "redirectHosts");
      read.adLoadSeconds = Seconds(ads, "loadSeconds", read.adLoadSeconds);
      read.adFill = Text(ads, "fill", read.adFill);
      if (!IsFill(read.adFill)) throw std::runtime_error("\"fill\" must be \"always\", \"fail\" or \"never\"");
      read.adVideoSeconds = Seconds(ads, "videoSeconds", read.adVideoSeconds);
      read.storePage = Text(j, "storePage", read.storePage);
      read.contentServer = Text(j, "contentServer", read.contentServer);
      read.connectivityCheck = Text(j, "connectivityCheck", read.connectivityCheck);
      read.termsOfUse = Text(j, "termsOfUse", read.termsOfUse);
      read.privacyPolicy = Text(j, "privacyPolicy", read.privacyPolicy);
      // Reached only when nothing above has thrown, so `s` never holds half a file.
      s = std::move(read);
    } catch (const std::exception& e) {
      engine::Log::Error("vantora: " + file.string() + " is unreadable (" + e.what() + "); using the defaults");
    }
  }
  // An empty variable is ignored, so it cannot blank out a key from the file.
  if (const char* key = std::getenv("VANTORA_ANALYTICS_KEY"); key && *key) s.developerKey = key;
  if (options.collectorUrl) s.collectorUrl = *options.collectorUrl;
  if (options.adFill) s.adFill = *options.adFill;
  if (options.adLoadSeconds) s.adLoadSeconds = *options.adLoadSeconds;
  if (options.contentServer) s.contentServer = *options.contentServer;
  return s;
}

}  // namespace vantora_app
