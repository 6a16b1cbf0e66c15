// JSON-lines analytics file.
#include "platform/analytics/FileAnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

namespace vg {
namespace {

// Opens for appending without waiting: a FIFO in place of the file would block the open until
// a reader came. Anything but a regular file is refused, and the events are then dropped.
std::FILE* OpenForAppend(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return nullptr;
  struct stat info {};
  std::FILE* file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "ab") : nullptr;
  if (!file) ::close(fd);
  return file;
}

}  // namespace

FileAnalyticsService::FileAnalyticsService(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] {
      using namespace std::chrono;
      return duration<double>(system_clock::now().time_since_epoch()).count();
    };
  }
  file_ = OpenForAppend(path_);
}

FileAnalyticsService::~FileAnalyticsService() {
  if (file_) std::fclose(file_);
}

void FileAnalyticsService::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Append({kCustomService, std::string(name), parameters});
}

void FileAnalyticsService::LogEvent(std::string_view name) { Append({kLoggingService, std::string(name), {}}); }

void FileAnalyticsService::Append(const AnalyticsEvent& event) {
  if (!file_) return;
  nlohmann::json line = {{"service", event.service},
                         {"name", event.name},
                         {"parameters", nlohmann::json::object()},
                         {"time", clock_()}};
  for (const auto& [key, value] : event.parameters) line["parameters"][key] = value;
  // Names and values come from game code and saves; bytes that are not UTF-8 are replaced
  // rather than stopping the line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

}  // namespace vg
