/*
 * Counts the played level's entry of timeToCompleteLevel down in place, so the same vector element
 * is both budget and live clock. on_enable copies it into l_time, then update subtracts frame
 * time, fails the level through Game_Manager and refreshes the label. The static flags are shared
 * with other components: end_point raises isGamePaused to hold the clock during its closing
 * sequence.
 */
#include "game/level/TimeController.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/ads/ShowAds.h"
#include "game/level/Game_Manager.h"
#include "game/level/level_links.h"

bool TimeController::isGamePaused = false;
bool TimeController::isTimeOver = false;
bool TimeController::isAttackMode = false;
std::shared_ptr<TimeController> TimeController::instance;

namespace {

constexpr float kExtraTime = 10.0f;

std::string two_digits(int value) {
  return (value <= 9 ? "0" : "") + std::to_string(value);
}

// Default stream formatting drops trailing zeros: 90 seconds logs as "90", where std::to_string
// would give "90.000000".
std::string shortest(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

// The pointer leads into the vector, so it is good only until the vector is resized; callers fetch
// it anew each time.
float* TimeController::countdown() {
  const int index = Game_Manager::level_index;
  if (index < 0 || index >= static_cast<int>(timeToCompleteLevel.size())) return nullptr;
  return &timeToCompleteLevel[static_cast<size_t>(index)];
}

void TimeController::on_enable() {
  instance = std::static_pointer_cast<TimeController>(shared_from_this());
  if (float* left = countdown()) l_time = *left;
}

// The static flags outlive the component, so without this reset a new level would begin with the
// last one's pause or time-out still set.
void TimeController::start() {
  isAttackMode = false;
  checkIt = false;
  isTimeOver = false;
  isGamePaused = false;
}

std::string TimeController::format_time(float seconds) {
  const int minutes = static_cast<int>(std::fabs(seconds / 60.0f));
  const int secs = static_cast<int>(seconds) % 60;
  return "0" + std::to_string(minutes) + ":" + two_digits(secs);
}

void TimeController::update() {
  float* left = countdown();
  if (!left) return;
  // Once the level is won or lost, the clock has nothing more to decide.
  if (Game_Manager* gm = level::controller(); gm && gm->has_result()) return;
  // With 0.01 s left, a 0.02 s frame gives -0.01, which times out in this same update. Subtraction
  // then stops, and the label reads "00:00" because the casts truncate toward zero.
  if (*left >= 0.0f && !isGamePaused) *left -= engine::Time::delta_time();
  if (*left < 0.0f && !isTimeOver) time_out();
  if (auto* label = timeTM.get()) label->set_text(format_time(*left));
}

void TimeController::time_out() {
  isTimeOver = true;
  if (ShowAds::instance) ShowAds::instance->hide_banner();
  if (Game_Manager* gm = level::controller()) gm->level_fail();
  engine::log_line("time out");
}

void TimeController::starton_failtime() {
  // While a result stands, update returns early and the extra seconds would not run.
  if (Game_Manager* gm = level::controller()) gm->withdraw_fail();
  isAttackMode = false;
  if (float* left = countdown()) *left = kExtraTime;
  checkIt = false;
  isTimeOver = false;
  isGamePaused = false;
}

void TimeController::remiaing_time() {
  float* left = countdown();
  if (!left) return;
  engine::log_line("level_time" + shortest(l_time));
  engine::log_line("time after -- " + shortest(*left));
  // Halves go to the even neighbour.
  engine::log_line("rem_time" + std::to_string(static_cast<int>(std::nearbyint(l_time - *left))));
}

REGISTER_COMPONENT(TimeController, "TimeController") {
  t.field("timeTM", &TimeController::timeTM)
      .field("l_time", &TimeController::l_time)
      .field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
      .field("checkIt", &TimeController::checkIt);
  t.method("starton_failtime", &TimeController::starton_failtime)
      .method("remiaing_time", &TimeController::remiaing_time);
  t.static_field("isGamePaused", &TimeController::isGamePaused)
      .static_field("isTimeOver", &TimeController::isTimeOver)
      .static_field("isAttackMode", &TimeController::isAttackMode);
  t.instance_field("instance", &TimeController::instance);
}
