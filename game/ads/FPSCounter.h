#pragma once
// Shows the frame rate on the text label of its object, measured over half a
// second of real time, and reports a frame-rate bucket to analytics 5 s after
// each activation.
#include <string>

#include "engine/core/component.h"

class FPSCounter : public engine::Component {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;
  static constexpr const char* display = "{0} FPS";

  int m_FpsAccumulator = 0;
  double m_FpsNextPeriod = 0.0;  // real time
  int m_CurrentFps = 0;

  void send_fps_string();

  // The analytics event for a frame rate ("VHFPS" ... "VVLFPS").
  static std::string fps_bucket(int fps);

  void on_enable() override;
  void start() override;
  void update() override;
};
