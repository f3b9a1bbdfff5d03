#pragma once
// Process-wide log with three levels and pluggable sinks. Messages are passed through verbatim:
// callers format the exact text they want to appear.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

std::string_view ToString(LogLevel level);

struct LogRecord {
  LogLevel level;
  std::string message;
  std::string context;  // optional: the name of the object the message is about
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

// Writes "[I] message" lines to stderr (stdout would mix with `prefs dump` output).
class ConsoleLogSink final : public LogSink {
 public:
  void Write(const LogRecord& record) override;
};

// Appends lines to a file, flushed per line so a crash keeps what was logged.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogRecord& record) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every record in memory; tests assert on it.
class CapturingLogSink final : public LogSink {
 public:
  void Write(const LogRecord& record) override;
  std::vector<LogRecord> Records() const;
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

class Log {
 public:
  static void Info(std::string_view message, std::string_view context = {});
  static void Warning(std::string_view message, std::string_view context = {});
  static void Error(std::string_view message, std::string_view context = {});
  static void Write(LogLevel level, std::string_view message, std::string_view context = {});

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Drops every sink, including the default console one.
  static void ClearSinks();
  // Messages below this level are dropped (default: Info, everything passes).
  static void SetMinLevel(LogLevel level);
};

// Adds a capturing sink for the lifetime of the scope; the usual way tests read the log.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CapturingLogSink& operator*() { return *sink_; }
  CapturingLogSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<CapturingLogSink> sink_;
};

}  // namespace engine
