// What the advertising SDK is asked for: the request's targeting, and the banner's size
// and place on the screen.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vg {

struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

enum class AdSize { Banner, SmartBanner, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

}  // namespace vg
