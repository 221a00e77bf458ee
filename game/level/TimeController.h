#pragma once
// The level countdown: each level index has a budget in seconds, counted down
// in scaled time and shown as minutes and seconds. Running out fails the
// level, once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class TimeController : public engine::Component {
 public:
  // While true the countdown stands still (scripted moments, the pause).
  static bool isGamePaused;
  // The countdown ran out and the level was failed once.
  static bool isTimeOver;
  static bool isAttackMode;
  static std::shared_ptr<TimeController> instance;

  engine::Ref<engine::Text> timeTM;
  float l_time = 0.0f;  // the played level's budget when the timer was activated
  // Seconds per level index; the played level's entry is the running countdown.
  std::vector<float> timeToCompleteLevel;
  bool checkIt = false;

  // Ten more seconds after a time-out; the level can time out again.
  void starton_failtime();
  // Diagnostic lines: the budget, the time left and the time used.
  void remiaing_time();

  // "02:05" for 125.4 s; minutes keep a leading "0", so 600 s reads "010:00".
  static std::string format_time(float seconds);

  void on_enable() override;
  void start() override;
  void update() override;

 private:
  // The played level's countdown, or nullptr when the level has no budget.
  float* countdown();
  void time_out();
};
