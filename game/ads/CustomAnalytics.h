#pragma once
// The analytics facade: every game event leaves through logDesignEvent.
#include <string>

class CustomAnalytics {
 public:
  // Sends the event with blanks turned into underscores. Never throws: a
  // failure (an empty name included) only writes a diagnostic line.
  static void logDesignEvent(const std::string& eventName);
};
