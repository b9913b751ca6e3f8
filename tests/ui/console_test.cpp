/*
 * Checks the message console through the chat fixture: how appended text becomes coloured lines,
 * which of them are kept and shown, where the console lies on the screen, and what its buttons do.
 * Each test starts with the fresh console that SetUp creates. Button and page tests read the
 * resulting radio lines from sent, and offline effects through settings() and changes(). Tests
 * that toggle the console's size or position, or change a channel's colour, put it back before
 * they end.
 */
#include "chat_fixture.h"
#include "core/alloc.h"
#include "core/clock.h"
#include "core/config.h"

#include <string>

using ConsoleTest = ChatTest;

// A line feed closes the current line and opens the next, so "\nA" in a new console leaves an
// empty first line. Wrapping splits 200 characters into 81 + 81 + 38, and a line filled to exactly
// 81 already opens an empty one after it.
TEST_F(ConsoleTest, TextJoinsWrapsAndStartsLinesAsLineFeedsSay) {
  const std::string a200(200, 'a'), a81(81, 'a'), a38(38, 'a');
  struct Case {
    const char* name;
    std::vector<std::string> appends;
    std::vector<std::string> expected;
  } cases[] = {
      {"text continues the last line", {"\nA", "B"}, {"", "AB"}},
      {"no line feed into an empty console", {"abc"}, {"abc"}},
      {"a long text wraps at 81", {"\n" + a200}, {"", a81, a81, a38}},
      {"a full line opens an empty one", {"\n" + a81}, {"", a81, ""}},
      {"line feeds alone", {"\n\n"}, {"", "", ""}},
      {"a line feed ends what came before", {"x", "\ny"}, {"x", "y"}},
  };
  for (const Case& c : cases) {
    // A new console for each case, since text without a line feed would otherwise join the last
    // line of the case before.
    apResetConsole();
    apCreateConsole();
    for (const std::string& text : c.appends) apAppendText(gConsoleChannel2, text.c_str());
    EXPECT_EQ(lines(), c.expected) << c.name;
  }
}

TEST_F(ConsoleTest, ALineKeepsTheColoursOfItsLineFeed) {
  apAppendText(2, "\nfirst");
  int previous = apSetChannelColor(3, 15);
  EXPECT_EQ(previous, AP_TEXT_COLOR);
  apAppendText(3, " still first");  // continues the line in its colour
  apAppendText(3, "\nsecond");
  // Putting the channel's colour back does not recolour "second": the line keeps the 15 it took at
  // its line feed, as checked below.
  apSetChannelColor(3, previous);
  ASSERT_EQ(apConsoleLineCount(), 3);
  EXPECT_STREQ(apConsoleLine(1)->text, "first still first");
  EXPECT_EQ(apConsoleLine(1)->textColor, AP_TEXT_COLOR);
  EXPECT_EQ(apConsoleLine(2)->textColor, 15);
  EXPECT_EQ(apConsoleLine(2)->backColor, AP_BACK_COLOR);
  EXPECT_EQ(apSetChannelColor(0, 9), 0);  // only channels 1..3 have a colour to set
  EXPECT_EQ(apSetChannelColor(4, 9), 0);
  // The call returns the colour that was set before, so only the next call reveals what 999 was
  // stored as; that call also puts the default back.
  EXPECT_EQ(apSetChannelColor(2, 999), AP_TEXT_COLOR);
  EXPECT_EQ(apSetChannelColor(2, AP_TEXT_COLOR), 255);  // bounded to the table's indices
}

TEST_F(ConsoleTest, OnlyTheNewestFiftyLinesStay) {
  for (int i = 0; i < 120; i++) apPrint(gConsoleChannel2, "\nline %d", i);
  ASSERT_EQ(apConsoleLineCount(), AP_CONSOLE_MAX_LINES);
  EXPECT_STREQ(apConsoleLine(0)->text, "line 70");  // 121 lines with the empty first
  EXPECT_EQ(lastLine(), "line 119");
}

// The line feed takes one of the 255 characters and leaves 254 z's, which wrap into three lines of
// 81 and one of 11. The sum over all lines therefore shows the cut wherever the wraps fall.
TEST_F(ConsoleTest, AFormattedMessageIsCutAt255Characters) {
  std::string big(400, 'z');
  apPrint(gConsoleChannel2, "\n%s", big.c_str());
  size_t total = 0;
  for (const std::string& line : lines()) {
    EXPECT_LE(line.size(), (size_t)AP_LINE_CHARS);
    total += line.size();
  }
  EXPECT_EQ(total, 254u);  // 255 with the line feed
}

// The second text has no line feed and comes from another channel, yet it joins "odd": all
// channels write to one list of lines.
TEST_F(ConsoleTest, ChannelsOutsideTheTableStillReachTheOneConsole) {
  apAppendText(-7, "\nodd");
  apAppendText(1 << 20, " channels");
  EXPECT_EQ(lastLine(), "odd channels");
}

TEST_F(ConsoleTest, WithoutAConsoleTextIsNotKept) {
  apResetConsole();
  EXPECT_EQ(apAppendText(2, "\nlost"), 0);
  apPrint(2, "\nto the debug output");
  EXPECT_EQ(apConsoleLineCount(), 0);
  EXPECT_EQ(apCreateConsole(), 0);
  // A second create is refused and leaves the existing console in use, as the next print shows.
  EXPECT_EQ(apCreateConsole(), -1);
  apPrint(2, "\nkept");
  EXPECT_EQ(lastLine(), "kept");
  // Starts at a nonzero value to prove that the call writes 0 when there is no console, rather
  // than leaving the count untouched.
  int32_t total = 5;
  apResetConsole();
  EXPECT_EQ(apConsoleLines(0, &total), nullptr);
  EXPECT_EQ(total, 0);
}

// A count of zero, a negative count and one equal to the number of lines all give the whole text;
// smaller counts take lines from the end. The text begins without a line feed, so there is no
// empty first line here.
TEST_F(ConsoleTest, TheLastLinesCopyWithLineEnds) {
  apAppendText(2, "one\ntwo\nthree");
  struct Case {
    int count;
    std::string text;
  } cases[] = {{0, "one\r\ntwo\r\nthree\r\n"}, {-1, "one\r\ntwo\r\nthree\r\n"}, {3, "one\r\ntwo\r\nthree\r\n"},
               {2, "two\r\nthree\r\n"},       {1, "three\r\n"}};
  for (const Case& c : cases) {
    int32_t total = 0;
    char* block = apConsoleLines(c.count, &total);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, (size_t)total), c.text) << c.count;
    // The caller owns the returned block and must free it with utFree.
    utFree(block);
  }
}

// With four lines visible, the last top line is the line count less four: 7 for 11 lines, 8 after
// "new", 9 after "newer". The view moves with new text only while it is following.
TEST_F(ConsoleTest, ScrollingBackStopsFollowingAndScrollingPastTheEndFollowsAgain) {
  for (int i = 0; i < 10; i++) apPrint(2, "\n%d", i);
  // 11 lines (the first is empty), 4 visible: the view shows the last four.
  EXPECT_EQ(apConsoleFollowing(), 1);
  EXPECT_EQ(apConsoleTopLine(), 7);
  apConsoleLineUp();
  EXPECT_EQ(apConsoleFollowing(), 0);
  EXPECT_EQ(apConsoleTopLine(), 6);
  apPrint(2, "\nnew");
  EXPECT_EQ(apConsoleTopLine(), 6);  // stays where the player scrolled
  apConsoleLineDown();
  apConsoleLineDown();
  // Reaching the last position, 8, is not enough to follow again; it takes one more step down,
  // past the end.
  EXPECT_EQ(apConsoleFollowing(), 0);
  EXPECT_EQ(apConsoleTopLine(), 8);
  apConsoleLineDown();  // past the end
  EXPECT_EQ(apConsoleFollowing(), 1);
  apPrint(2, "\nnewer");
  EXPECT_EQ(apConsoleTopLine(), 9);
  // Twenty steps are more than the nine available, so this checks that the top line stops at 0.
  for (int i = 0; i < 20; i++) apConsoleLineUp();
  EXPECT_EQ(apConsoleTopLine(), 0);
  apToggleConsoleSize();
  EXPECT_EQ(apConsoleVisibleLines(), AP_LARGE_LINES);
  apToggleConsoleSize();
}

// The extra toggle moves the console to the top edge at the same height, while enlarging it keeps
// the bottom edge and grows upwards.
TEST_F(ConsoleTest, TheConsoleLiesAlongTheBottomOrTheTop) {
  PfRect rect;
  ASSERT_EQ(apGetConsoleRect(&rect), 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_GT(rect.bottom, rect.top);
  int32_t height = rect.bottom - rect.top;
  apToggleConsoleExtra();
  PfRect top;
  apGetConsoleRect(&top);
  EXPECT_EQ(top.top, 0);
  EXPECT_EQ(top.bottom - top.top, height);
  apToggleConsoleExtra();
  apToggleConsoleSize();
  PfRect big;
  apGetConsoleRect(&big);
  EXPECT_GT(big.bottom - big.top, height);
  EXPECT_EQ(big.bottom, rect.bottom);
  apToggleConsoleSize();
  apResetConsole();
  EXPECT_EQ(apGetConsoleRect(&rect), -1);
  // rect still held the earlier rectangle, so a width of 0 shows that the failing call clears it.
  EXPECT_EQ(rect.right - rect.left, 0);
}

// The limit ends exactly at 30000 ms: a request at 100000 passes, 129999 is refused and 130000
// passes. The refused request sends nothing and does not restart the wait.
TEST_F(ConsoleTest, PageRequestsAreLimitedToOneEveryThirtySeconds) {
  play(kOnline);
  gClock.nowMs = 100000;
  EXPECT_EQ(apPageRequest(), 1);
  gClock.nowMs += 29999;
  EXPECT_EQ(apPageRequest(), 0);
  EXPECT_EQ(lastLine(), "Page requests limited to one every 30 seconds.");
  gClock.nowMs += 1;
  EXPECT_EQ(apPageRequest(), 1);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].text, ".PAGE");
  EXPECT_EQ(sent[0].a, 1);  // to the server on channel 1
}

TEST_F(ConsoleTest, CommandButtonsSubmitTheirLines) {
  struct Case {
    int32_t id;
    Game game;
    int flying;
    const char* text;
  } cases[] = {
      {AP_ID_ROSTER, kOnline, 0, ".ROS"}, {AP_ID_EXIT, kOnline, 0, ".PAGE"},
      {AP_ID_ROOM, kOnline, 0, ".ROOM"},  {AP_ID_ROOM, kOnline, 1, ".PAGE"},
  };
  for (const Case& c : cases) {
    sent.clear();
    play(c.game);
    gFlying = c.flying;
    // Moves the clock past the page limit, or the second .PAGE in the table would be refused and
    // nothing sent.
    gClock.nowMs += AP_PAGE_INTERVAL_MS;
    apConsoleCommand(c.id);
    ASSERT_EQ(sent.size(), 1u) << c.id;
    EXPECT_EQ(sent[0].text, c.text) << c.id;
  }
  // Offline on the ground the exit button ends the program's flight loop.
  play(kOffline);
  gFlying = 1;
  // gFlying is not among the settings, so it is checked by itself; the comparison shows that the
  // end reason is the only setting the button changes.
  Settings before = settings();
  apConsoleCommand(AP_ID_EXIT);
  EXPECT_EQ(gFlying, 0);
  EXPECT_EQ(changes(before), std::vector<std::string>{"end 1"});
}

TEST_F(ConsoleTest, LabelsFollowTheFlyingStateAndTheTalkButtonBlinks) {
  play(kOnline);
  EXPECT_STREQ(apConsoleButtonLabel(AP_ID_EXIT), "Page Trainer");
  gFlying = 1;
  // Labels are brought up to date by the timer, so each change of gFlying needs a timer call
  // before the label is read.
  apConsoleTimer();
  EXPECT_STREQ(apConsoleButtonLabel(AP_ID_EXIT), "Exit Plane");
  EXPECT_STREQ(apConsoleButtonLabel(AP_ID_ROOM), "Page Trainer");
  gFlying = 0;
  apConsoleTimer();
  EXPECT_STREQ(apConsoleButtonLabel(AP_ID_ROOM), "Room");
  feSetTalkWaiting(1);
  // At 4 for each timer call, two calls reach 8 and leave the button unlit; the third reaches 12
  // and lights it.
  gClock.ticks100 = 4;
  apConsoleTimer();
  apConsoleTimer();
  EXPECT_EQ(apTalkHighlighted(), 0);
  apConsoleTimer();  // 12 boundaries
  EXPECT_EQ(apTalkHighlighted(), 1);
  feSetTalkWaiting(0);
  apConsoleTimer();
  EXPECT_EQ(apTalkHighlighted(), 0);
  gClock.ticks100 = 0;
}

TEST_F(ConsoleTest, ACompactConsoleLeavesOutTheCommandButtons) {
  VideoConfig video;
  cfReadVideo(&video);
  video.width = 640, video.height = 480;
  for (int compact : {0, 1}) {
    video.compactConsole = compact;
    ASSERT_EQ(cfWriteVideo(&video), 0);
    // Comes between writing the configuration and laying out the console, so that the layout uses
    // the new compact setting.
    cfReset();
    apLayoutConsole();
    int h = 0, w = 0;
    cfGetFontSize(&h, &w);
    PfRect rect;
    apGetConsoleRect(&rect);
    // The list keeps its 520 pixels beside the scroll column alone; with the
    // command buttons it is narrowed to the screen.
    EXPECT_EQ(rect.right - rect.left, compact ? 520 + 24 + h / 4 : 640) << compact;
  }
  cfReset();
}

// Finds the button by asking the hit test at each pixel, so the test does not depend on exact
// coordinates.
TEST_F(ConsoleTest, AClickOnAButtonRunsItsCommand) {
  PfRect console;
  apGetConsoleRect(&console);
  // The size button is the third of the first column right of the list.
  int found = 0;
  // Both loops stop once a click is handled. A second click on the size button would shrink the
  // console again.
  for (int32_t y = console.top; y < console.bottom && !found; y++)
    for (int32_t x = console.left; x < console.right && !found; x++)
      if (apConsoleButtonAt(x, y) == AP_ID_SIZE) found = apConsoleClick(x, y);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(apConsoleEnlarged(), 1);
  EXPECT_EQ(apConsoleClick(console.left + 1, console.bottom - 1), 0);  // the list
  EXPECT_EQ(apConsoleButtonAt(-5, -5), 0);
  apToggleConsoleSize();
}
