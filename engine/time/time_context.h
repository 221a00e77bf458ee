#pragma once
// The clock, delayed calls and routines of the running game. The frame owns
// them; time and component code reach the current ones here, without knowing
// the frame that steps them.
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"

namespace engine {

struct TimeContext {
  Clock clock;
  Scheduler scheduler;
  RoutineRunner routines;
};

// The running game's time context.
TimeContext& time_context();
// Installed by the frame before the game runs; the source may make the game on first use.
void set_time_context_source(TimeContext& (*source)());

}  // namespace engine
