/*
 * Counts frames over periods of fpsMeasurePeriod, shows the resulting rate on a label and reports
 * it as a coarse bucket after each enable. update closes a period and stores m_CurrentFps;
 * send_fps_string, scheduled by on_enable, reports whatever the last closed period left there.
 */
#include "game/ads/FPSCounter.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/ads/CustomAnalytics.h"
#include "game/core/progress_keys.h"

namespace {

constexpr float kReportDelay = 5.0f;
// Holding 1 silences the report.
constexpr const char* kSilenceKey = "FPS";
constexpr const char* kShowSetting = "show_fps";

std::string format_display(int fps) {
  std::string text = FPSCounter::display;
  // display must contain "{0}": if find returns npos, replace throws std::out_of_range.
  return text.replace(text.find("{0}"), 3, std::to_string(fps));
}

}  // namespace

void FPSCounter::on_enable() {
  invoke("send_fps_string", kReportDelay);
}

void FPSCounter::start() {
  m_FpsNextPeriod = engine::Time::real_time_since_startup() + fpsMeasurePeriod;
}

void FPSCounter::update() {
  // The label is the player's choice ("show_fps" in the settings); the report goes out either way.
  if (auto* label = game_object()->get_component<engine::Text>())
    if (label->enabled() != engine::settings().get_bool(kShowSetting, false))
      label->set_enabled(!label->enabled());
  ++m_FpsAccumulator;
  if (engine::Time::real_time_since_startup() <= m_FpsNextPeriod) return;
  // Frames divided by the period give a rate per second, with the fraction dropped: 30 frames in a
  // period of 0.5 s would make 60.
  m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
  m_FpsAccumulator = 0;
  // Advancing from the old deadline instead of the current time keeps a late frame from shifting
  // the later periods.
  m_FpsNextPeriod += fpsMeasurePeriod;
  if (auto* label = game_object()->get_component<engine::Text>())
    label->set_text(format_display(m_CurrentFps));
}

std::string FPSCounter::fps_bucket(int fps) {
  // Rates between the named ranges (30, 18, 20 to 25) count as the lowest bucket.
  if (fps >= 31) return "VHFPS";
  if (fps >= 26 && fps <= 29) return "HFPS";
  if (fps == 19) return "LFPS";
  if (fps >= 15 && fps <= 17) return "VLFPS";
  return "VVLFPS";
}

void FPSCounter::send_fps_string() {
  // The key is read when the report is due, so a value stored during the delay still counts.
  if (game::read_pref(kSilenceKey) == 1) return;
  CustomAnalytics::logDesignEvent(fps_bucket(m_CurrentFps));
}

REGISTER_COMPONENT(FPSCounter, "FPSCounter") {
  t.field("m_FpsAccumulator", &FPSCounter::m_FpsAccumulator)
      .field("m_CurrentFps", &FPSCounter::m_CurrentFps);
  t.method("send_fps_string", &FPSCounter::send_fps_string);
}
