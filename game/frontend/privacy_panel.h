#pragma once
// The start scene's consent step: consent is recorded as the scene starts, the
// loading panel replaces the consent panel and the menu follows 1.5 s later.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class privacy_panel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> privacyPanal;  // the consent panel
  engine::Ref<engine::GameObject> loadingPanal;  // the start scene's loading panel

  void AcceptPrivacy();
  void LoadMenuScene();

  void awake() override;

 private:
  void show_loading_and_go_on();
};
