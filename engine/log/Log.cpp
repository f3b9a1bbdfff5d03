/*
 * Turns each message into a record and hands it to every registered sink. The sink list and
 * minimum level sit in one shared state behind a mutex, which Log's functions lock for each
 * access. The console and file sinks share one line format, while the capturing sink stores the
 * records under a mutex of its own. ScopedLogCapture ties such a sink's registration to a scope.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleLogSink>()};
  LogLevel minLevel = LogLevel::Info;
};

// Built on first use, so logging from another file's static initialiser already finds the console
// sink in place.
LogState& State() {
  static LogState state;
  return state;
}

// A Warning "low" with context "Door" becomes "[W] low (Door)"; with an empty context the brackets
// are left out. The callers add the newline.
std::string FormatLine(const LogRecord& r) {
  std::string line = "[";
  line += ToString(r.level);
  line += "] ";
  line += r.message;
  if (!r.context.empty()) {
    line += " (";
    line += r.context;
    line += ")";
  }
  return line;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "I";
    case LogLevel::Warning:
      return "W";
    case LogLevel::Error:
      return "E";
  }
  return "?";
}

void ConsoleLogSink::Write(const LogRecord& record) {
  std::string line = FormatLine(record);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogRecord& record) {
  // When the open failed, file_ is null and records are dropped silently; IsOpen tells the caller.
  if (!file_) return;
  std::string line = FormatLine(record);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

void CapturingLogSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> CapturingLogSink::Records() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made while the lock is held, so later writes do not disturb the caller's list.
  return records_;
}

bool CapturingLogSink::Contains(std::string_view text, LogLevel level) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(),
                     [&](const LogRecord& r) { return r.level == level && r.message.find(text) != std::string::npos; });
}

// Matches at any level. Count takes the mutex, so locking here too would lock a non-recursive
// mutex twice.
bool CapturingLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

size_t CapturingLogSink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(
      records_.begin(), records_.end(), [&](const LogRecord& r) { return r.message.find(text) != std::string::npos; }));
}

void CapturingLogSink::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void Log::Info(std::string_view message, std::string_view context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, std::string_view context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, std::string_view context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
  LogState& s = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    // The sinks are copied so that they run outside the lock: a sink may itself log or change the
    // list without deadlocking. The shared pointers keep a sink alive if it is removed meanwhile,
    // though it may still get this record.
    sinks = s.sinks;
  }
  // The record owns copies of the text, so a sink can keep it after the caller's views have
  // expired.
  LogRecord record{level, std::string(message), std::string(context)};
  for (auto& sink : sinks) sink->Write(record);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Removes every entry for this sink, as AddSink does not filter duplicates; an unknown sink
  // changes nothing.
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::ClearSinks() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
}

void Log::SetMinLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.minLevel = level;
}

// The capture joins the sinks already there, so messages still reach those, and it sees only what
// passes the minimum level.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
