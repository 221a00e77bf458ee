/*
 * Keeps the components of a frame pass sorted by order_. add and compact preserve that order and
 * raise version_ when items move, which tells a running pass to find its place again through
 * first_after. The bit in listed_phases_ mirrors membership, so add needs no search for
 * duplicates.
 */
#include "engine/core/phase_list.h"

#include <algorithm>

namespace engine {

void PhaseList::add(Component& component) {
  const unsigned char bit = phase_bit(phase_);
  if ((component.listed_phases_ & bit) || (component.skipped_phases_ & bit)) return;
  component.listed_phases_ |= bit;
  if (items_.empty() || items_.back()->order_ < component.order_) {
    items_.push_back(&component);
  } else {
    items_.insert(items_.begin() + static_cast<long>(first_after(component.order_)), &component);
  }
  ++version_;
}

bool PhaseList::keeps(const Component& c, bool destroyed_only) const {
  if (!c.owner_) return false;
  if (destroyed_only) return true;
  return c.enabled_called_ && !(c.skipped_phases_ & phase_bit(phase_));
}

void PhaseList::compact(bool destroyed_only) {
  const unsigned char bit = phase_bit(phase_);
  const size_t before = items_.size();
  std::erase_if(items_, [&](Component* c) {
    if (keeps(*c, destroyed_only)) return false;
    c->listed_phases_ &= static_cast<unsigned char>(~bit);
    return true;
  });
  // A destroyed_only pass can leave disabled components listed, so the mark stays for the next
  // full one.
  if (!destroyed_only) stale_ = false;
  if (items_.size() != before) ++version_;
}

size_t PhaseList::first_after(unsigned long long order) const {
  // With orders 2, 5 and 9 listed, both 5 and 7 give index 2.
  auto it =
      std::upper_bound(items_.begin(), items_.end(), order,
                       [](unsigned long long o, const Component* c) { return o < c->order_; });
  return static_cast<size_t>(it - items_.begin());
}

}  // namespace engine
