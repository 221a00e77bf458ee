#pragma once
// The components that take part in one frame pass, in creation order. Filled
// as components are enabled; the disabled, the destroyed and those whose hook
// turned out empty leave at the next compaction.
#include <vector>

#include "engine/core/component.h"

namespace engine {

class PhaseList {
 public:
  explicit PhaseList(FramePhase phase) : phase_(phase) {}

  void add(Component& component);
  // Something listed may have left: compact before the next pass.
  void mark_stale() { stale_ = true; }
  // Drops what left; `destroyed_only` keeps disabled components listed.
  void compact(bool destroyed_only = false);

  // Calls `hook` on every listed component that exists, is started and
  // enabled as the pass reaches it, up to the component made last before the
  // pass began. Components enabled during the pass are met in order.
  template <class Hook>
  void run(unsigned long long last_order, Hook hook) {
    if (stale_) compact();
    unsigned long long cursor = 0;
    unsigned seen = version_;
    for (size_t i = 0;; ++i) {
      if (seen != version_) {
        i = first_after(cursor);
        seen = version_;
      }
      if (i >= items_.size() || items_[i]->order_ > last_order) return;
      Component& c = *items_[i];
      cursor = c.order_;
      if (!c.started_ || !c.enabled_called_ || !c.alive()) continue;
      hook(c);
      if (c.skipped_phases_ & phase_bit(phase_)) stale_ = true;
    }
  }

 private:
  size_t first_after(unsigned long long order) const;
  bool keeps(const Component& c, bool destroyed_only) const;

  FramePhase phase_;
  std::vector<Component*> items_;  // by creation order; owned by the scene
  unsigned version_ = 0;           // bumped whenever items move
  bool stale_ = false;
};

}  // namespace engine
