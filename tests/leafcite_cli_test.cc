#include <gtest/gtest.h>

#include "run_program.h"

TEST(LeafciteCli, Placeholder) {}
