// The engine's log at three levels. Sinks see every line; tests read the kept lines. Every
// message is escaped on the way in, since most carry paths or text read from outside.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }
  void Write(LogLevel level, std::string_view message);

  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

  // The most recent lines, oldest first; older ones are dropped past the cap.
  const std::deque<LogEntry>& entries() const { return entries_; }
  bool Contains(std::string_view message) const;
  std::size_t Count(std::string_view message) const;
  void Clear() { entries_.clear(); }

 private:
  static constexpr std::size_t kKeep = 4096;
  std::deque<LogEntry> entries_;
  std::vector<Sink> sinks_;
};

const char* ToString(LogLevel level);

// Text from outside (a file, an argument, the content) made safe for a log line or a terminal:
// control characters (C0, DEL, C1), line and paragraph separators, bidirectional overrides and
// bytes that are not UTF-8 are written as \xNN or \uNNNN; everything else is kept. Escaping
// twice changes nothing more, so a message may be escaped again where it is written out.
std::string EscapeForLog(std::string_view text);

}  // namespace vg
