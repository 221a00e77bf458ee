/*
 * Logs the event name before sending it, then turns a standard exception from the send into a
 * warning.
 */
#include "game/ads/Constant.h"

#include <exception>

#include "adservice/event_log.h"
#include "engine/core/log.h"

void Constant::LogDesignEvent(const std::string& eventName) {
  engine::log_line("event Is:: " + eventName);
  try {
    adservice::send_design_event(eventName);
  } catch (const std::exception& error) {
    engine::warn("design event " + eventName + " not recorded: " + error.what());
  }
}
