/*
 * Moves a schedule between memory and its JSON file, and lists it for people. Read fills a
 * schedule field by field, and a check that fails throws, so a single catch turns it into `error`
 * and nullopt. Write uses the same key names as Read and replaces the old file only once the new
 * one is complete. Describe touches no file: it works on the entries in memory and takes the
 * current time from its caller.
 */
#include "game/platform/NotificationSchedule.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/platform/LocalCalendar.h"

namespace Vantora {

namespace {

// A missing key gives an empty text; a value of another type or over kMaxText throws into Read's
// catch. The limit counts bytes, not letters: 1100 Cyrillic letters are 2200 bytes in UTF-8 and
// are refused.
std::string Bounded(const nlohmann::json& j, const char* key) {
  if (!j.contains(key)) return {};
  const nlohmann::json& v = j.at(key);
  if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
  std::string s = v.get<std::string>();
  if (s.size() > NotificationSchedule::kMaxText) throw std::runtime_error(std::string("\"") + key + "\" is too long");
  return s;
}

// Keeps a multi-line text on its one line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::optional<NotificationSchedule> NotificationSchedule::Read(const std::filesystem::path& file, std::string& error) {
  NotificationSchedule schedule;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return schedule;
  try {
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    const uintmax_t size = std::filesystem::file_size(file);
    if (size > kMaxFileBytes) throw std::runtime_error("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // Getting fewer bytes than asked sets the fail bit, so a file that could not be opened or has
    // shrunk since it was measured ends here. An empty file passes and is refused by the parser.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) throw std::runtime_error("cannot read it");
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    schedule.delivery = Bounded(j, "delivery");
    if (j.contains("notifications")) {
      const nlohmann::json& list = j.at("notifications");
      if (!list.is_array()) throw std::runtime_error("\"notifications\" is not a list");
      if (list.size() > kMaxEntries) throw std::runtime_error("more than " + std::to_string(kMaxEntries) + " entries");
      for (const nlohmann::json& e : list) {
        if (!e.is_object()) throw std::runtime_error("an entry is not an object");
        ScheduledNotification n;
        // at() throws when the key is missing, so id and deliveryUtc are required while the texts
        // may be absent.
        n.id = e.at("id").get<int>();
        n.title = Bounded(e, "title");
        n.body = Bounded(e, "body");
        n.channel = Bounded(e, "channel");
        n.deliveryLocal = Bounded(e, "deliveryLocal");
        n.deliveryUtc = e.at("deliveryUtc").get<int64_t>();
        n.unit = Bounded(e, "unit");
        schedule.notifications.push_back(std::move(n));
      }
    }
  } catch (const std::exception& e) {
    // One bad entry rejects the whole file; the entries read before it are dropped.
    error = file.string() + ": " + e.what();
    return std::nullopt;
  }
  return schedule;
}

bool NotificationSchedule::Write(const std::filesystem::path& file, std::string& error) const {
  nlohmann::ordered_json j;
  j["delivery"] = delivery;
  j["notifications"] = nlohmann::ordered_json::array();
  for (const ScheduledNotification& n : notifications) {
    j["notifications"].push_back({{"id", n.id},
                                  {"title", n.title},
                                  {"body", n.body},
                                  {"channel", n.channel},
                                  {"deliveryLocal", n.deliveryLocal},
                                  {"deliveryUtc", n.deliveryUtc},
                                  {"unit", n.unit}});
  }
  // In the same folder as the target, so the rename stays within one file system.
  const std::filesystem::path side = file.string() + ".new";
  std::error_code ec;
  bool written = false;
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    // Bytes that are not valid UTF-8 become U+FFFD; the default handler would throw, and nothing
    // here catches.
    out << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    // Buffered data may fail to reach the disk only at the flush or the close, so both count
    // before the old file is replaced.
    written = static_cast<bool>(out.flush());
    out.close();
    written = written && !out.fail();
  }
  if (!written) {
    // A full disk leaves a short or empty side file: it is no schedule, so it goes.
    std::filesystem::remove(side, ec);
    error = "cannot write " + side.string();
    return false;
  }
  std::filesystem::rename(side, file, ec);
  if (ec) {
    // The message is built first because remove overwrites `ec`.
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(side, ec);
    return false;
  }
  return true;
}

std::string NotificationSchedule::Describe(int64_t nowUtc) const {
  std::ostringstream out;
  if (notifications.empty()) {
    out << "No notifications scheduled.\n";
    return out.str();
  }
  out << "Delivery: " << (delivery.empty() ? "unknown" : delivery) << "\n";
  // Pointers are sorted, so the stored order stays as it is and no texts are copied.
  std::vector<const ScheduledNotification*> sorted;
  for (const auto& n : notifications) sorted.push_back(&n);
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  for (const ScheduledNotification* n : sorted) {
    // An entry is due from its very second: with nowUtc 1000, a deliveryUtc of 1000 is marked and
    // 1001 is not.
    out << n->id << "  " << n->deliveryLocal << " local ("
        << LocalCalendar::FormatUtc(std::chrono::sys_seconds{std::chrono::seconds{n->deliveryUtc}}) << ")"
        << (n->deliveryUtc <= nowUtc ? " [due]" : "") << "  " << OneLine(n->title) << " / " << OneLine(n->body);
    if (!n->unit.empty()) out << "  [" << n->unit << ".timer]";
    out << "\n";
  }
  return out.str();
}

}  // namespace Vantora
