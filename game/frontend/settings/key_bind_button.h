#pragma once
// A settings button that rebinds one driving control. A click (method
// "listen") waits for the next key, or pad button when `pad` is set; that
// key becomes the control's only one and is saved, unless another control has
// it, which the status line says and nothing changes. Escape gives up the
// wait. The label shows what the control is bound to.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class KeyBindButton : public engine::Component {
 public:
  std::string control;  // a control's name: "accelerate", "steer left", ...
  bool pad = false;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> status;  // shared by the panel's buttons

  bool listening() const { return listening_; }
  void listen();
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void take_key();
  void take_pad_button();
  void refuse(const std::string& what, std::string_view holder);
  void say(const std::string& message) const;
  void refresh() const;
  bool listening_ = false;
};
