/*
 * Checks that add_to_pref adds a reward to a stored number and stops at INT_MAX or INT_MIN when
 * the sum does not fit an int.
 */
#include "game/core/progress_keys.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/store/store.h"

namespace {

TEST(ProgressKeys, RewardsStopAtTheEndsOfTheBalanceInsteadOfWrapping) {
  struct Case {
    int balance;
    int reward;
    int expected;
  };
  const Case cases[] = {
      {1250, 200, 1450},
      {INT_MAX - 100, 200, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX - 200, 200, INT_MAX},
      {-40, 200, 160},
      {INT_MIN + 10, -200, INT_MIN},
      {INT_MIN, INT_MIN, INT_MIN},
      {INT_MIN, INT_MAX, -1},
  };
  for (const Case& c : cases) {
    engine::store().set_int(game::kCoinsKey, c.balance);
    game::add_to_pref(game::kCoinsKey, c.reward);
    EXPECT_EQ(game::read_pref(game::kCoinsKey), c.expected) << c.balance << " + " << c.reward;
  }
  // The store outlives the test, so the balance goes back to zero for the next one.
  engine::store().set_int(game::kCoinsKey, 0);
}

}  // namespace
