// Log storage and fan-out to sinks.
#include "platform/engine/Log.h"

#include <algorithm>

namespace vg {

void Log::Write(LogLevel level, std::string_view message) {
  if (entries_.size() == kKeep) entries_.pop_front();
  entries_.push_back({level, std::string(message)});
  for (const auto& sink : sinks_) sink(level, message);
}

bool Log::Contains(std::string_view message) const { return Count(message) > 0; }

std::size_t Log::Count(std::string_view message) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace vg
