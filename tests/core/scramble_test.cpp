/*
 * Checks that a block is unscrambled by a rule that depends on its length, that a second pass
 * restores it, and that a length of 0 or less changes nothing.
 */
#include "core/scramble.h"

#include <gtest/gtest.h>
#include <vector>

TEST(UtUnscrambleBlock, SubstitutesByTheBlockLength) {
  const struct {
    // In the rows below, out is length - 1 - in, kept to eight bits: length 3 with 0x03 gives -1,
    // so 0xFF, and 257 acts like 1.
    int32_t length;
    uint8_t in, out;
  } cases[] = {
      {1, 0x00, 0x00}, {1, 0x05, 0xFB}, {256, 0x00, 0xFF}, {256, 0xFF, 0x00},
      {257, 0x00, 0x00}, {257, 0x05, 0xFB}, {3, 0x02, 0x00}, {3, 0x03, 0xFF},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> block(c.length, c.in);
    EXPECT_EQ(utUnscrambleBlock(block.data(), c.length), 0);
    EXPECT_EQ(block.front(), c.out) << "length " << c.length << " byte " << int(c.in);
    EXPECT_EQ(block.back(), c.out);
  }
}

TEST(UtUnscrambleBlock, IsItsOwnInverse) {
  for (int32_t length : {1, 2, 255, 256, 257, 11200}) {
    std::vector<uint8_t> original(length);
    // Since 37 is odd, the pattern takes all 256 byte values before it repeats.
    for (int32_t i = 0; i < length; i++) original[i] = (uint8_t)(i * 37 + 11);
    std::vector<uint8_t> block = original;
    utUnscrambleBlock(block.data(), length);
    if (length > 1) {
      EXPECT_NE(block, original);
    }
    utUnscrambleBlock(block.data(), length);
    EXPECT_EQ(block, original) << "length " << length;
  }
}

TEST(UtUnscrambleBlock, EmptyOrNegativeLengthTouchesNothing) {
  uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(utUnscrambleBlock(bytes, 0), 0);
  EXPECT_EQ(utUnscrambleBlock(bytes, -5), 0);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[3], 4);
}
