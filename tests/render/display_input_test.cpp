// Cursor hide count, the mouse-event queue and the activation flag.
#include "render/display_input.h"
#include "core/session_flags.h"

#include <gtest/gtest.h>

TEST(DisplayInput, CursorHideCount) {
  grShowCursor();  // at 0 it stays 0
  EXPECT_FALSE(grCursorHidden());
  grHideCursor();
  grHideCursor();
  grShowCursor();
  EXPECT_TRUE(grCursorHidden());
  grShowCursor();
  EXPECT_FALSE(grCursorHidden());
}

TEST(DisplayInput, MouseQueueKeepsTheNewestWhenFull) {
  PfPoint p = {-7, -7};
  EXPECT_EQ(grNextMouseEvent(&p), 0);
  EXPECT_EQ(p.x, -7);  // untouched
  EXPECT_EQ(grQueueMouseEvent(513, PfPoint{3, 4}), -1);
  EXPECT_EQ(grNextMouseEvent(&p), 513);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(grNextMouseEvent(&p), 0);
  // 25 events before any is read: the oldest six give way, none is lost to a
  // ring that reads as empty.
  for (int i = 1; i <= 25; i++) grQueueMouseEvent(i, PfPoint{i, 0});
  for (int i = 7; i <= 25; i++) EXPECT_EQ(grNextMouseEvent(&p), i);
  EXPECT_EQ(grNextMouseEvent(&p), 0);
}

TEST(DisplayInput, ActivationAndTextWidths) {
  grSetInactive();
  EXPECT_EQ(gDisplayInactive, 1);
  grSetActive();
  EXPECT_EQ(gDisplayInactive, 0);
  EXPECT_EQ(grTextWidth8("abc"), 24);
  EXPECT_EQ(grTextExtent10(""), 0);
  EXPECT_EQ(grTextExtent10("abcd"), 40);
}
