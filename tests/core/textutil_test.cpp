/*
 * Checks how text is split in place: the out array receives pointers into the caller's own buffer,
 * so that buffer is changed and has to outlive the tokens.
 */
#include "core/textutil.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(UtSplit, SplitsInPlaceAtRunsOfDelimiters) {
  const struct {
    const char* text;
    int count;
    const char* delimiters;
    // The number of tokens if a slot is left for the closing nullptr, otherwise 0: "a,b" gives 2
    // with three slots but 0 with two, though both tokens are stored. Text without tokens also
    // gives 0.
    int result;
    std::vector<const char*> tokens;  // what out holds afterwards, nullptr included
  } cases[] = {
      {"a,b", 3, ",", 2, {"a", "b", nullptr}},
      {"a,b", 2, ",", 0, {"a", "b"}},
      {"", 3, ",", 0, {nullptr}},
      {",,,", 2, ",", 0, {nullptr}},
      {",,a,,,b,,", 3, ",", 2, {"a", "b", nullptr}},
      {"a,b,c,d", 2, ",", 0, {"a", "b"}},
      {"one two,three\tfour", 5, " ,\t", 4, {"one", "two", "three", "four", nullptr}},
      {"30,cannon,180,9,GUN,150,x", 7, ",", 0, {"30", "cannon", "180", "9", "GUN", "150", "x"}},
      {"solo", 1, ",", 0, {"solo"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string buffer = c.text;
    // The longest expected list has seven entries, so the slot after it still exists for the
    // sentinel check.
    char* out[8];
    const char* sentinel = "untouched";
    for (char*& p : out) p = (char*)sentinel;
    EXPECT_EQ(utSplit(out, buffer.data(), c.count, c.delimiters), c.result);
    for (size_t i = 0; i < c.tokens.size(); i++) {
      if (!c.tokens[i]) {
        EXPECT_EQ(out[i], nullptr) << "token " << i;
        continue;
      }
      ASSERT_NE(out[i], nullptr);
      EXPECT_STREQ(out[i], c.tokens[i]);
      EXPECT_TRUE(out[i] >= buffer.data() && out[i] < buffer.data() + buffer.size()) << "in place";
    }
    EXPECT_EQ(out[c.tokens.size()], sentinel) << "nothing written past the tokens";
  }
}

TEST(UtSplit, NoCountWritesNothing) {
  char text[] = "a,b";
  char* out[1] = {text};
  EXPECT_EQ(utSplit(out, text, 0, ","), 0);
  EXPECT_EQ(out[0], text);
  EXPECT_STREQ(text, "a,b");
}
