/*
 * Checks that NextInTabOrder wraps at both ends, starts from an end when nothing has focus, and
 * yields nothing for zero controls.
 */
#include "tab_order.h"

#include <gtest/gtest.h>

namespace {

TEST(TabOrder, MovesForwardAndBackWrappingAtBothEnds) {
    EXPECT_EQ(NextInTabOrder(8, 0, true), 1u);
    // From index 7 of eight, forward wraps to 0.
    EXPECT_EQ(NextInTabOrder(8, 7, true), 0u);
    EXPECT_EQ(NextInTabOrder(8, 0, false), 7u);
    EXPECT_EQ(NextInTabOrder(8, std::nullopt, true), 0u);
    EXPECT_EQ(NextInTabOrder(8, std::nullopt, false), 7u);
    EXPECT_EQ(NextInTabOrder(0, std::nullopt, true), std::nullopt);
}

}  // namespace
