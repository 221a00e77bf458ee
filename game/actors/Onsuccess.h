#pragma once
// A success popup's total: shows the stored "TotalCash" when it appears.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class Onsuccess : public engine::Component {
 public:
  engine::Ref<engine::Text> T;

  void on_enable() override;
};
