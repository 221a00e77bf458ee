#pragma once
// The ad service's own reports (an ad shown, a reward earned) go to the second
// analytics back end through here.
#include <string>

class Constant {
 public:
  // Never throws; a failure to record the event is only warned about.
  static void LogDesignEvent(const std::string& eventName);
};
