/*
 * Feeds made-up keystrokes to the keyboard code and looks at its two results: the queue of key
 * events and the table of keys held down. Key-down calls change both, key-up calls change only the
 * held state, and popping returns -1 once the queue is empty. That state is global, so the fixture
 * resets it around its tests. Translation of an event to a character is tested apart, as it needs
 * no queue.
 */
#include "core/keys.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

// A keystroke's lParam: scan code in bits 16-22, extended flag in bit 24.
uint32_t stroke(int scan, int extended = 0) { return (uint32_t)scan << 16 | (uint32_t)extended << 24; }

// Empties the queue into a vector, oldest event first. Since -1 means empty, a queued -1 would end
// the loop early.
std::vector<int32_t> drain() {
  std::vector<int32_t> events;
  for (int32_t e; (e = kbPop()) != -1;) events.push_back(e);
  return events;
}

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { kbReset(); }
  void TearDown() override { kbReset(); }
};

struct Chord {
  const char* name;
  std::initializer_list<uint32_t> held;  // modifier keys pressed first
  uint32_t key;
  int32_t event;
};

// An event is the scan code plus 0x100 for Shift, 0x200 for Ctrl and 0x400 for Alt, left and right
// alike. Ctrl + Shift + A is thus 0x200 + 0x100 + 0x1E = 0x31E. The extended flag adds 0x80, which
// turns Enter's 0x1C into 0x9C.
TEST_F(KeysTest, KeyEventsCarryTheModifiersDown) {
  const Chord chords[] = {
      {"plain A", {}, stroke(0x1E), 0x1E},
      {"left Shift + A", {stroke(42)}, stroke(0x1E), 0x11E},
      {"right Shift + A", {stroke(54)}, stroke(0x1E), 0x11E},
      {"left Ctrl + A", {stroke(29)}, stroke(0x1E), 0x21E},
      {"right Ctrl + A", {stroke(29, 1)}, stroke(0x1E), 0x21E},
      {"left Alt + A", {stroke(56)}, stroke(0x1E), 0x41E},
      {"right Alt + A", {stroke(56, 1)}, stroke(0x1E), 0x41E},
      {"Ctrl + Shift + A", {stroke(29), stroke(42)}, stroke(0x1E), 0x31E},
      {"Alt + F4", {stroke(56)}, stroke(0x3E), 0x43E},
      {"right-hand Enter", {}, stroke(0x1C, 1), 0x9C},
  };
  for (const Chord& c : chords) {
    SCOPED_TRACE(c.name);
    // Without a reset the modifiers of the chord before would still be down and show up in this
    // event.
    kbReset();
    for (uint32_t m : c.held) kbKeyDown(m);
    EXPECT_EQ(kbPop(), -1) << "modifiers alone queue nothing";
    kbKeyDown(c.key);
    EXPECT_EQ(drain(), std::vector<int32_t>{c.event});
  }
}

TEST_F(KeysTest, DownStateFollowsTheKeyboardAndTheStick) {
  kbKeyDown(stroke(42));
  kbKeyDown(stroke(29, 1));
  kbKeyDown(stroke(42, 1));  // the extended fake Shift some keys send: no event
  EXPECT_TRUE(kbIsDown(42));
  // Extended keys have their own place 128 higher: right Ctrl is 29 + 128 = 157, and the fake
  // Shift is 42 + 128 = 170.
  EXPECT_TRUE(kbIsDown(157));
  EXPECT_TRUE(kbIsDown(170));
  EXPECT_EQ(kbPop(), -1);
  kbKeyUp(stroke(42));
  EXPECT_FALSE(kbIsDown(42));
  EXPECT_EQ(kbPop(), -1) << "key-up queues nothing";

  // Keys held by the stick sit in a separate array, and a key counts as down if either source
  // holds it.
  gStickHeld[0x39] = 1;
  EXPECT_TRUE(kbIsDown(0x39));
  // Codes just outside 0 to 255 read as up.
  EXPECT_FALSE(kbIsDown(-1));
  EXPECT_FALSE(kbIsDown(256));

  // Released without up messages; the stick's keys stay until a reset.
  kbReleaseAll();
  EXPECT_FALSE(kbIsDown(157));
  EXPECT_TRUE(kbIsDown(0x39));
  kbReset();
  EXPECT_FALSE(kbIsDown(0x39));
}

TEST_F(KeysTest, AutoRepeatQueuesOneEventPerRepetition) {
  for (int i = 0; i < 3; i++) kbKeyDown(stroke(0x10));
  EXPECT_EQ(drain(), (std::vector<int32_t>{0x10, 0x10, 0x10}));
}

TEST_F(KeysTest, RingKeepsOrderAcrossTheWrap) {
  EXPECT_EQ(kbPop(), -1);
  // 600 is more than twice the 255 events the ring can hold, so its positions wrap during the
  // loop.
  for (int32_t i = 0; i < 600; i++) {
    ASSERT_EQ(kbPush(i), 0);
    ASSERT_EQ(kbPop(), i);
  }
  EXPECT_EQ(kbPop(), -1);
  kbPush(1);
  kbPush(2);
  EXPECT_EQ(kbFlush(), 0);
  EXPECT_EQ(kbPop(), -1);
}

TEST_F(KeysTest, FullRingDropsTheNewEventAndStaysFull) {
  for (int32_t i = 0; i < 255; i++) ASSERT_EQ(kbPush(i), 0);
  EXPECT_EQ(kbPush(999), -1);
  kbKeyDown(stroke(0x1E));  // dropped the same way
  std::vector<int32_t> events = drain();
  ASSERT_EQ(events.size(), 255u);
  for (int32_t i = 0; i < 255; i++) EXPECT_EQ(events[i], i);
  EXPECT_EQ(kbPush(7), 0);
  EXPECT_EQ(kbPop(), 7);
}

// 0 means the event gives no character, as with Alt or with Shift and Ctrl together. Ctrl with A
// gives 1 and with Z 0x1A. The last event is negative and gives 0, though its low bits alone,
// 0x102, would be '!'.
TEST(KbEventToChar, MapsUsKeyboardScanCodes) {
  const struct {
    int32_t event;
    int ch;
  } cases[] = {
      {0x1E, 'a'},           {0x1E | KB_SHIFT, 'A'},  {0x1E | KB_CTRL, 0x01}, {0x30 | KB_CTRL, 0x02},
      {0x2E | KB_CTRL, 0x03}, {0x20 | KB_CTRL, 0x04}, {0x2C | KB_CTRL, 0x1A}, {0x1B | KB_CTRL, 0x1D},
      {0x1B, ']'},           {0x1F | KB_CTRL, 'S'},   {0x02, '1'},            {0x02 | KB_SHIFT, '!'},
      {0x0B, '0'},           {0x0C | KB_SHIFT, '_'},  {0x29, '#'},            {0x29 | KB_SHIFT, '~'},
      {0x1D, '0'},           {0x1D | KB_SHIFT, 0},    {0x01, 27},             {0x0E, 8},
      {0x0F, 9},             {0x1C, 13},              {0x2B, '\\'},           {0x28 | KB_SHIFT, '"'},
      {0x35 | KB_SHIFT, '?'}, {0x37, '*'},            {0x39, ' '},            {0x2A, 0},
      {0x38, 0},             {0x3B, 0},               {0x3F, 0},              {0x40, 0},
      {0x9C, 0},             {0x1E | KB_ALT, 0},      {0x1E | KB_SHIFT | KB_CTRL, 0},
      {-1, 0},               {(int32_t)0x80000102, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(kbEventToChar(c.event), c.ch) << std::hex << c.event;
}

}  // namespace
