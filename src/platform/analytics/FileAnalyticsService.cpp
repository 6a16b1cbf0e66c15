// JSON-lines analytics file.
#include "platform/analytics/FileAnalyticsService.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

namespace vg {

FileAnalyticsService::FileAnalyticsService(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] {
      using namespace std::chrono;
      return duration<double>(system_clock::now().time_since_epoch()).count();
    };
  }
  file_ = std::fopen(path_.c_str(), "ab");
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
