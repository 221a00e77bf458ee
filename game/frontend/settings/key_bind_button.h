#pragma once
// A settings button that rebinds one driving control. A click (method
// "listen") waits for the next key, or pad button when `pad` is set; that
// key becomes the control's only one and is saved, unless another control has
// it, which the status line says and nothing changes. Escape gives up the
// wait (and only that: the screen stays open). The label shows what the control is bound to.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/bindings.h"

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
  // Ends the wait on a key or button; holder is the control that already had it.
  void finish(std::optional<engine::Control> holder, std::string_view taken);
  void say(const std::string& message) const;
  void refresh() const;
  bool listening_ = false;
  // The frame the wait began and the key or button that began it, not to be taken.
  unsigned long long listen_frame_ = 0;
  std::optional<engine::Key> key_at_listen_;
  std::optional<engine::PadButton> button_at_listen_;
};
