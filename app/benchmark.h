#pragma once
// busway --benchmark: this machine's figures for the game as ratios against a
// reference frame drawn in the same run, ending with one "name value" line each.
#include "app/options.h"

namespace busway {

int run_benchmark(const Options& options);

}  // namespace busway
