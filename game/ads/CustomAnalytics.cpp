/*
 * Rewrites a copy of the event name, sends it and then logs it, so the success line appears only
 * when the send did not throw. "level 1 done" goes out as "level_1_done".
 */
#include "game/ads/CustomAnalytics.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "adservice/event_log.h"
#include "engine/core/log.h"

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  try {
    // Throwing here lets an empty name share the handler below with a failed send.
    if (eventName.empty()) throw std::invalid_argument("the event has no name");
    std::string name = eventName;
    std::replace(name.begin(), name.end(), ' ', '_');
    adservice::send_event(name);
    engine::log_line("Analytics: " + name);
  } catch (const std::exception& error) {
    engine::log_line(std::string("Analytics: Error in Analytics: ") + error.what());
  }
}
