/*
 * Reads and writes small values through the preference store of the current GameContext, which
 * Store() looks up afresh on each call. Without a context the getters fall back to defaults and
 * the setters do nothing. Dates go through FormatTime and ParseTime, whose text form keeps minutes
 * and drops seconds. AddVisitedTime raises one hourly counter in a JSON record, and
 * GetMostVisitedTime picks the peak from that same record.
 */
#include "game/content/lumakit/Persistence.h"

#include <cstdio>

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"

namespace Lumakit {

namespace {

engine::PrefStore* Store() {
  Vantora::GameContext* context = Vantora::GameContext::Current();
  if (!context) {
    engine::Log::Error("Persistence: no world, so no preference store");
    return nullptr;
  }
  return &context->Prefs();
}

Vantora::LocalTime Now() {
  Vantora::GameContext* context = Vantora::GameContext::Current();
  return context ? context->LocalNow() : Persistence::MinDate();
}

// Takes digits only, so signs and spaces fail. The caller must make sure that at + count lies
// within the text, since nothing here checks it.
bool ParseDigits(std::string_view text, size_t at, size_t count, int& out) {
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// The stored wrapper, or nullopt when it is missing or unreadable (logged).
std::optional<Persistence::VisitedTimesWrapper> ReadWrapper(engine::PrefStore& store) {
  const std::string text = store.GetString(Persistence::VISITED_TIME_KEY);
  if (text.empty()) return std::nullopt;
  std::string error;
  const auto j = engine::ParseJsonText(text, error, engine::JsonLimits{size_t{1} << 20, 8});
  Persistence::VisitedTimesWrapper wrapper;
  // The 24 default zeros go first, so they cannot pass for stored counts.
  wrapper.visitedTimes.clear();
  if (!j || !j->is_object() || !j->contains("visitedTimes") || !engine::FromJsonValue(*j, wrapper)) {
    engine::Log::Warning("Persistence: unreadable \"VisitedTime\" statistics: " +
                         engine::EscapeForLog(text.substr(0, 200)));
    return std::nullopt;
  }
  return wrapper;
}

}  // namespace

bool Persistence::IsHasSavedLang() {
  engine::PrefStore* store = Store();
  return store && store->HasKey(LANG_KEY);
}

Constants::Lang Persistence::GetLang() {
  engine::PrefStore* store = Store();
  return static_cast<Constants::Lang>(store ? store->GetInt(LANG_KEY, 0) : 0);
}

void Persistence::SetLang(Constants::Lang lang) {
  if (engine::PrefStore* store = Store()) store->SetInt(LANG_KEY, static_cast<int32_t>(lang));
}

Vantora::LocalTime Persistence::MinDate() {
  using namespace std::chrono;
  return local_days{year{1} / January / 1};
}

std::string Persistence::FormatTime(Vantora::LocalTime time) {
  using namespace std::chrono;
  // floor rounds down for times before 1970 too, which are negative counts; a cast that truncates
  // toward zero would put them on the following day.
  const auto day = floor<days>(time);
  const year_month_day ymd{day};
  const hh_mm_ss hms{floor<minutes>(time - day)};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()));
  return buffer;
}

std::optional<Vantora::LocalTime> Persistence::ParseTime(std::string_view text) {
  // MM/dd/yyyy HH:mm, nothing more or less.
  if (text.size() != 16 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':') return std::nullopt;
  int mo = 0, d = 0, y = 0, h = 0, mi = 0;
  if (!ParseDigits(text, 0, 2, mo) || !ParseDigits(text, 3, 2, d) || !ParseDigits(text, 6, 4, y) ||
      !ParseDigits(text, 11, 2, h) || !ParseDigits(text, 14, 2, mi))
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() knows the calendar: 02/29/2024 passes and 02/29/2023 does not. It accepts the year 0,
  // hence the separate test that keeps results from falling before MinDate().
  if (y < 1 || !ymd.ok() || h > 23 || mi > 59) return std::nullopt;
  return local_days{ymd} + hours{h} + minutes{mi};
}

void Persistence::SaveTimeToPersist(const std::string& Key, Vantora::LocalTime DT) {
  if (engine::PrefStore* store = Store()) store->SetString(Key, FormatTime(DT));
}

Vantora::LocalTime Persistence::GetTimeFromPersistByKey(const std::string& Key) {
  engine::PrefStore* store = Store();
  return GetTimeFromPersist(store ? store->GetString(Key) : std::string());
}

Vantora::LocalTime Persistence::GetTimeFromPersist(const std::string& DateTimeString) {
  if (DateTimeString.empty()) return MinDate();
  if (auto parsed = ParseTime(DateTimeString)) return *parsed;
  engine::Log::Error("Error parsing Time!");
  return MinDate();
}

void Persistence::AddVisitedTime(Vantora::LocalTime time) {
  engine::PrefStore* store = Store();
  if (!store) return;
  const Vantora::LocalTime last = GetTimeFromPersist(store->GetString(LAST_ACTIVE_TIME_KEY));
  // The gap is measured from the last counted visit, because this return leaves LastActiveTime
  // untouched. With 10:00 stored, a call at 10:29 is dropped and one at 10:30 counts. MinDate()
  // means that no visit was stored yet.
  if (last != MinDate() && Now() - last < std::chrono::minutes(30)) return;

  VisitedTimesWrapper wrapper;
  if (auto stored = ReadWrapper(*store)) {
    // A short array cannot take every hour; counting starts over rather than writing past its end.
    if (stored->visitedTimes.size() >= 24)
      wrapper = std::move(*stored);
    else
      engine::Log::Warning("Persistence: \"VisitedTime\" has fewer than 24 hours, starting the counts over");
  }
  using namespace std::chrono;
  // Time since midnight in whole hours: 14:35 gives 14. The result lies between 0 and 23, which
  // fits the 24 or more counters ensured above.
  const auto hour = floor<hours>(time - floor<days>(time)).count();
  ++wrapper.visitedTimes[static_cast<size_t>(hour)];
  store->SetString(VISITED_TIME_KEY, engine::ToJsonText(wrapper));
  SaveTimeToPersist(LAST_ACTIVE_TIME_KEY, Now());
}

int Persistence::GetMostVisitedTime() {
  engine::PrefStore* store = Store();
  if (!store || !store->HasKey(VISITED_TIME_KEY)) return 11;
  const auto wrapper = ReadWrapper(*store);
  if (!wrapper) return 11;
  const auto& counts = wrapper->visitedTimes;
  if (counts.size() < 2) return 0;
  size_t best = 0;
  // The strict comparison keeps the earlier hour on a tie: counts of 0, 3, 3 give 1. A list of
  // nothing but zeros gives hour 0, not the fallback 11.
  for (size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  return static_cast<int>(best);
}

}  // namespace Lumakit
