/*
 * Follows radio lines from the message record to the console: how text is cut, which lines are
 * printed and in what colour, how the squelch list fills, and under whose name a line appears on
 * host and client. Records either pass through nmSendFramed() and nmReceive(), with gFrame and
 * gReceived holding what came out at each end, or go straight to recv_rmRADIO_TALK(). Where a test
 * needs a role it calls play() first, then reads outgoing messages from sent and printed ones from
 * lastLine().
 */
#include "chat_fixture.h"

#include <string>

using RadioTest = ChatTest;

namespace {

std::vector<uint8_t> gFrame;
// Stands in for the link: keeps a copy of the frame for nmReceive() and reports every byte as
// sent.
int keepFrame(int, const uint8_t* bytes, int32_t count) {
  gFrame.assign(bytes, bytes + count);
  return count;
}

MessageRecord gReceived;
int keepRecord(int, MessageRecord* record) {
  gReceived = *record;
  return 0;
}

// Slot 0 holds the channel, slot 1 the sender's id, and the text starts at slot 2. strncpy()
// writes no end mark when the text has 63 characters or more, so the end comes from the record
// being zeroed first.
MessageRecord radioLine(int32_t channel, const char* sender, const char* text) {
  MessageRecord r{};
  r.family = FAMILY_RM;
  r.id = rmRADIO_TALK;
  r.slot[0] = (uint32_t)channel;
  r.slot[1] = giTextToId(sender);
  strncpy(nmText(&r, 2), text, 63);
  return r;
}

}  // namespace

TEST_F(RadioTest, RadioLinesRoundTripThroughFramesCutTo63Characters) {
  const std::string hundred(100, 'q');
  MessageRecord record{};
  record.family = FAMILY_RM;
  record.id = rmRADIO_TALK;
  record.slot[0] = 104;
  record.slot[1] = giTextToId("Pilot2");
  strncpy(nmText(&record, 2), hundred.c_str(), 63);
  ASSERT_GT(nmSendFramed(1, &record, keepFrame), 0);
  nmSetChannelHandler(1, FAMILY_RM, rmRADIO_TALK, keepRecord);
  // Emptied so that the checks below can't pass on a record left from before.
  gReceived = MessageRecord{};
  ASSERT_EQ(nmReceive(1, gFrame.data(), (int32_t)gFrame.size(), 2), 0);
  EXPECT_EQ(gReceived.slot[0], 104u);
  EXPECT_EQ(gReceived.slot[1], giTextToId("Pilot2"));
  EXPECT_EQ(std::string(nmText(&gReceived, 2)), hundred.substr(0, 63));

  // The sender cuts a longer text itself.
  play(kOnline);
  // Gets all 100 characters, unlike the record above, which was filled with 63 by hand.
  send_rmRADIO_TALK(gGameConnection, 5, arGetOwnPlayerId(), hundred.c_str());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, hundred.substr(0, 63));
  EXPECT_EQ(sent[0].a, 5);
  send_rmRADIO_TUNE(gGameConnection, 1, 50);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].id, (uint32_t)rmRADIO_TUNE);
  EXPECT_EQ(sent[1].a, 1);
  EXPECT_EQ(sent[1].b, 50);
}

TEST_F(RadioTest, ReceivedLinesArePrintedByChannelRadiosAndSquelch) {
  play(kOnline);
  struct Case {
    const char* name;
    int32_t channel;
    int tunedTo100;
    int squelched;
    bool printed;
  } cases[] = {
      {"a country channel", 102, 0, 0, true},
      {"a channel no radio is on", 5, 0, 0, true},
      {"the arena channel without a radio on it", 100, 0, 0, false},
      {"the arena channel with a radio on it", 100, 1, 0, true},
      {"a squelched sender", 102, 0, 1, false},
      {"a squelched sender on 201", 201, 0, 1, true},
  };
  for (const Case& c : cases) {
    apResetConsole();
    apCreateConsole();
    cmResetRadio();
    // After a reset the four radios are on 101, 100, 110 and 100. Radios 1 and 3 both have to
    // move, or the arena channel would still have a listener.
    if (!c.tunedTo100) gRadioChannels[1] = gRadioChannels[3] = 101;
    if (c.squelched) cmIgnore(giTextToId("Noisyy"));
    MessageRecord r = radioLine(c.channel, "Noisyy", "hello");
    EXPECT_EQ(recv_rmRADIO_TALK(1, &r), 0);
    // The console is new for each case, so a line from the case before can't be mistaken for this
    // one. The sender's name is printed in capitals.
    EXPECT_EQ(lastLine() == "NOISYY:hello", c.printed) << c.name;
    if (c.printed) {
      EXPECT_EQ(apConsoleLine(apConsoleLineCount() - 1)->textColor, cmChannelColor(c.channel)) << c.name;
    }
  }
  // The console's colour is back to what it was.
  EXPECT_EQ(apSetChannelColor(gConsoleChannel3, AP_TEXT_COLOR), AP_TEXT_COLOR);
}

// The pairs test both ends of 1 to 99 and the special channels above. Colour 5 is also what 0 and
// a player's id, used as a private channel, come out with.
TEST_F(RadioTest, ChannelColours) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 13},  {99, 13},  {100, 4},  {101, 15}, {104, 18},
                                              {105, 5}, {110, 2},  {111, 12}, {201, 6},  {202, 11},
                                              {203, 5}, {(int32_t)giTextToId("Pilot2"), 5}, {0, 5}};
  for (auto [channel, colour] : cases) EXPECT_EQ(cmChannelColor(channel), colour) << channel;
  // The radios are numbered 0 to 3, so -1 and 4 lie just outside on either side.
  EXPECT_EQ(cmGetRadioChannel(-1), -1);
  EXPECT_EQ(cmGetRadioChannel(4), -1);
  cmSetRadioChannel(4, 55);  // ignored
  cmSetRadioChannel(3, 111);
  EXPECT_EQ(cmGetRadioChannel(3), 111);
  cmResetRadio();
  EXPECT_EQ(std::vector<int32_t>(gRadioChannels, gRadioChannels + 4), (std::vector<int32_t>{101, 100, 110, 100}));
}

TEST_F(RadioTest, SquelchingTellsThePlayerAndTheListHas32Places) {
  play(kOnline);
  uint32_t first = giTextToId("Aaaaab");
  EXPECT_EQ(cmIgnore(first), 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].a, (int32_t)first);  // a private line to that player
  EXPECT_EQ(sent[0].text, "PILOTS has squelched AAAAAB's messages.");
  // Place i now holds first + i, and the list is full. The refused id below must not be one of
  // these, hence first + 100.
  for (int i = 1; i < CM_IGNORES; i++) EXPECT_EQ(cmIgnore(first + (uint32_t)i), 1);
  sent.clear();
  EXPECT_EQ(cmIgnore(first + 100), 0);
  EXPECT_EQ(lastLine(), "You can't ignore everybody.");
  EXPECT_TRUE(sent.empty());
  // Undone and done again: the lowest free place.
  EXPECT_EQ(cmListen(first + 5), 1);
  // Adding 5 to the id moves the name's last letter five on, from AAAAAB to AAAAAG.
  EXPECT_EQ(sent.back().text, "PILOTS is listening to AAAAAG again.");
  EXPECT_EQ(gIgnoreList[5], CM_FREE_IGNORE);
  // The list was full, so place 5, just given up, is the only one this id can take.
  EXPECT_EQ(cmIgnore(first + 200), 1);
  EXPECT_EQ(gIgnoreList[5], (int32_t)(first + 200));
  EXPECT_EQ(cmListen(first + 999), 0);
  cmListenAll();
  EXPECT_EQ(lastLine(), "All ignores removed");
  for (int32_t entry : gIgnoreList) EXPECT_EQ(entry, CM_FREE_IGNORE);
  cmListIgnores();
  EXPECT_EQ(lastLine(), "No current ignores");
}

// No play() call here: the squelch itself works as it does online, but there is nobody to tell.
// The listing prints a heading and then the name.
TEST_F(RadioTest, OfflineASquelchSendsNothing) {
  EXPECT_EQ(cmIgnore(giTextToId("Aaaaab")), 1);
  EXPECT_TRUE(sent.empty());
  cmListIgnores();
  EXPECT_EQ(lines().end()[-2], "Ignoring:");
  EXPECT_EQ(lastLine(), "AAAAAB");
}

TEST_F(RadioTest, OnTheHostADotLineGoesToTheInterpreterWithTheLinksPlayer) {
  play(kHost);
  hhSetPeerPlayerId(giTextToId("Client"));
  // A record from the link that claims to come from the host itself.
  MessageRecord r = radioLine(101, "Pilots", "hi there");
  // The name in the record is not believed: the line is printed under the player set for the link.
  recv_rmRADIO_TALK(1, &r);
  EXPECT_EQ(lastLine(), "CLIENT:hi there");
  // A squelched client cannot slip past the list by naming someone else.
  cmIgnore(giTextToId("Client"));
  MessageRecord spoof = radioLine(101, "Friend", "still me");
  recv_rmRADIO_TALK(1, &spoof);
  // The same last line as before shows that the spoofed one was not printed, since the squelch is
  // looked up by the link's player.
  EXPECT_EQ(lastLine(), "CLIENT:hi there");
  cmListenAll();
  // The host's own lines keep their sender.
  MessageRecord own = radioLine(101, "Pilots", "mine");
  // The local connection is the exception: its records are printed under the name they carry.
  recv_rmRADIO_TALK(LocalConnection, &own);
  EXPECT_EQ(lastLine(), "PILOTS:mine");
  // A dot line from the link is not printed (the host's interpreter takes
  // it, as the client's).
  MessageRecord dot = radioLine(1, "Pilots", ".CLEAR");
  recv_rmRADIO_TALK(1, &dot);
  EXPECT_EQ(lastLine(), "PILOTS:mine");
  // The sender is replaced in the record itself, so whatever reads it afterwards sees the link's
  // player too.
  EXPECT_EQ(dot.slot[1], giTextToId("Client"));
}

TEST_F(RadioTest, OnTheClientOnlyTheHostSpeaksAsHost) {
  play(kClient);
  hhSetPeerPlayerId(giTextToId("Hoster"));
  MessageRecord host = radioLine(202, "-HOST-", "Score has been cleared");
  // "-HOST-" keeps its name when it comes over the link, while "Nobody" below is replaced by the
  // player set for the link.
  recv_rmRADIO_TALK(1, &host);
  EXPECT_EQ(lastLine(), "-HOST-:Score has been cleared");
  MessageRecord other = radioLine(101, "Nobody", ".FLY");
  recv_rmRADIO_TALK(1, &other);
  EXPECT_EQ(lastLine(), "HOSTER:.FLY");  // printed, never run on a client
}
