#include "game/frontend/mode_selection.h"

#include "engine/reflect/registry.h"
#include "game/ads/CustomAnalytics.h"

std::shared_ptr<mode_selection> mode_selection::instance;

void mode_selection::on_enable() {
  instance = std::static_pointer_cast<mode_selection>(shared_from_this());
}

void mode_selection::mode_index(int index_) {
  CustomAnalytics::logDesignEvent("mode_selected" + std::to_string(index_));
  mode_number = index_;
}

int mode_selection::selected_mode() {
  return instance ? instance->mode_number : 0;
}

REGISTER_COMPONENT(mode_selection, "mode_selection") {
  t.field("mode_number", &mode_selection::mode_number);
  t.method("mode_index", &mode_selection::mode_index);
  t.instance_field("instance", &mode_selection::instance);
}
