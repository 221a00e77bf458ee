/*
 * Key builders return an empty string for a mode or bus that has no key, and the pref helpers pass
 * keys straight to the engine's store. Adding to a pref is a read, a saturating sum and a write.
 */
#include "game/core/progress_keys.h"

#include <array>
#include <limits>

#include "engine/store/store.h"

namespace game {

std::string unlock_key(int mode) {
  static const std::array<const char*, 5> keys = {
      "levels_unlocked", "levels_unlocked_snow", "levels_unlocked_desert",
      "levels_unlocked_parking", "levels_unlocked_stunt"};
  if (mode < 0 || mode >= static_cast<int>(keys.size())) return {};
  return keys[static_cast<size_t>(mode)];
}

std::string vehicle_key(int bus_index) {
  if (bus_index < 1) return {};
  return "Vehicle" + std::to_string(bus_index + 1);
}

int read_pref(const std::string& key) {
  return engine::store().get_int(key);
}

void write_pref(const std::string& key, int value) {
  engine::store().set_int(key, value);
}

void add_to_pref(const std::string& key, int amount) {
  write_pref(key, saturating_add(read_pref(key), amount));
}

int saturating_add(int value, int amount) {
  int sum = 0;
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  // A sum can overflow only when both operands share a sign, so the sign of amount tells which end
  // was passed: the largest int plus 10 stays at the largest int.
  return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace game
