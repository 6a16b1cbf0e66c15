// A notification of the advertising SDK: any number of handlers, called in subscription
// order with the notification's arguments (failure message, reward).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vg {

struct AdEventArgs {
  std::string Message;  // failure reason of a load
  std::string Type;     // reward type of a rewarded video
  double Amount = 0;    // reward amount of a rewarded video
};

class AdEvent {
 public:
  using Handler = std::function<void(const AdEventArgs&)>;

  void operator+=(Handler handler) { handlers_.push_back(std::move(handler)); }
  // Handlers added while raising wait for the next notification.
  void Raise(const AdEventArgs& args = {}) const {
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h(args);
  }
  std::size_t handlerCount() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace vg
