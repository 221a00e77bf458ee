#pragma once
// A display bus whose body takes one of its colours, chosen by the stored
// "SelectedPlayer" value.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class busselection : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Material>> Colors;
  engine::Ref<engine::MeshRenderer> Body;

  void start() override;
};
