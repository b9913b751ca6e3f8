// Dispatch: default handlers, per-channel overrides and the local channel.
#include <gtest/gtest.h>

#include "net/wire_bytes.h"

namespace {

// Checks which handler a message reaches, through nmDispatch directly and through nmSend on the
// local connection. Tests install counting handlers as a family default or for one channel, send
// or dispatch a record, then read gCalls and gLastConnection, which the handlers write and SetUp
// resets before each test. Later cases cover refused registrations and how long overrides last.
// Entries 0, 1 and 2 of gCalls belong to handlerA, handlerB and handlerRefuses.
int gCalls[3];
int gLastConnection;

int handlerA(int connection, MessageRecord*) {
  gLastConnection = connection;
  gCalls[0]++;
  return 0;
}
int handlerB(int connection, MessageRecord*) {
  gLastConnection = connection;
  gCalls[1]++;
  return 0;
}
int handlerRefuses(int connection, MessageRecord*) {
  gLastConnection = connection;
  gCalls[2]++;
  return -1;
}

class Dispatch : public MessageLayerTest {
 protected:
  void SetUp() override {
    MessageLayerTest::SetUp();
    gCalls[0] = gCalls[1] = gCalls[2] = 0;
    // Without this reset, the connection left by an earlier test could satisfy a check although no
    // handler ran.
    gLastConnection = -99;
  }
  MessageRecord exitFlight{FAMILY_HTH, hthEXIT_FLIGHT, {4}};
};

TEST_F(Dispatch, LocalSendDispatchesAtOnceAndReturnsOne) {
  nmSetHandler(FAMILY_HTH, hthEXIT_FLIGHT, handlerRefuses);
  EXPECT_EQ(nmSend(LocalConnection, &exitFlight), 1);  // whatever the handler said
  EXPECT_EQ(gCalls[2], 1);
  EXPECT_EQ(gLastConnection, LocalConnection);
}

TEST_F(Dispatch, LocalSendPutsNoByteOnAnyTransport) {
  // No connection manager is running: a transport send would fail loudly.
  nmSetHandler(FAMILY_HTH, hthEXIT_FLIGHT, handlerA);
  nmSend(LocalConnection, &exitFlight);
  EXPECT_TRUE(SentFrames::frames().empty());
  EXPECT_EQ(gCalls[0], 1);
}

TEST_F(Dispatch, FramedSendToLocalConnectionNamesTheLocalChannelIndex) {
  // Ten bytes: six of framing (start byte, two length bytes, family, id and sum) around one
  // four-byte payload value.
  EXPECT_EQ(nmSendFramed(LocalConnection, &exitFlight, SentFrames::send), 10);
  EXPECT_EQ(SentFrames::connections()[0], 20);
}

TEST_F(Dispatch, SendingOnAConnectionThatIsNotOpenStillGivesTheFrameLength) {
  EXPECT_EQ(nmSend(5, &exitFlight), 10);  // the connection manager is not even started
  EXPECT_EQ(nmSend(-1, &exitFlight), 10);
}

TEST_F(Dispatch, AnOverrideOnOneChannelDoesNotReachAnother) {
  nmSetHandler(FAMILY_HTH, hthEXIT_FLIGHT, handlerA);
  ASSERT_EQ(nmSetChannelHandler(3, FAMILY_HTH, hthEXIT_FLIGHT, handlerB), 0);
  nmDispatch(3, &exitFlight);
  nmDispatch(4, &exitFlight);
  nmDispatch(LocalConnection, &exitFlight);
  EXPECT_EQ(gCalls[1], 1);
  EXPECT_EQ(gCalls[0], 2);
}

TEST_F(Dispatch, LocalChannelOverridesTurnLocalSendsIntoForwards) {
  ASSERT_EQ(nmSetChannelHandler(LocalConnection, FAMILY_HTH, hthEXIT_FLIGHT, handlerB), 0);
  nmSend(LocalConnection, &exitFlight);
  nmDispatch(1, &exitFlight);  // no default handler: dropped
  EXPECT_EQ(gCalls[1], 1);
  // Channel 1 has neither an override nor a default to fall back on, so the value still comes from
  // the local send.
  EXPECT_EQ(gLastConnection, LocalConnection);
}

TEST_F(Dispatch, ANullOverrideFallsBackToTheDefault) {
  nmSetHandler(FAMILY_HTH, hthEXIT_FLIGHT, handlerA);
  nmSetChannelHandler(3, FAMILY_HTH, hthCONFIG, handlerB);  // the family's array exists, this entry stays null
  EXPECT_EQ(nmDispatch(3, &exitFlight), 0);
  EXPECT_EQ(gCalls[0], 1);
}

TEST_F(Dispatch, UnknownMessagesAndMissingHandlersGiveZero) {
  // The hth family has rows 0 to 3, so ids 4 and 9 lie past its end; family 1 has no rows here.
  MessageRecord unknown{FAMILY_HTH, 9, {}}, noFamily{40, 0, {}};
  EXPECT_EQ(nmDispatch(1, &unknown), 0);
  EXPECT_EQ(nmDispatch(1, &noFamily), 0);
  EXPECT_EQ(nmDispatch(1, &exitFlight), 0);
  EXPECT_EQ(nmSetHandler(FAMILY_HTH, 4, handlerA), -1);
  EXPECT_EQ(nmSetHandler(1, 0, handlerA), -1);
  EXPECT_EQ(nmSetChannelHandler(3, FAMILY_HTH, 4, handlerA), -1);
  EXPECT_EQ(nmSetChannelHandler(20, FAMILY_HTH, 0, handlerA), -1);
  EXPECT_EQ(nmSetChannelHandler(-1, FAMILY_HTH, 0, handlerA), -1);
}

TEST_F(Dispatch, OverridesSurviveAFamilyThatGrows) {
  static MessageDef small[] = {{0, "l", "tsONE", 4, nullptr}};
  static MessageDef large[] = {{0, "l", "tsONE", 4, nullptr}, {1, "b", "tsTWO", 4, nullptr}};
  ASSERT_EQ(nmRegisterFamily(1, small, 1), 0);
  // This override is set while family 1 has a single row. After the second registration id 1 needs
  // an entry too, and handlerA must still be found at id 0.
  nmSetChannelHandler(3, 1, 0, handlerA);
  ASSERT_EQ(nmRegisterFamily(1, large, 2), 0);
  ASSERT_EQ(nmSetChannelHandler(3, 1, 1, handlerB), 0);
  MessageRecord one{1, 0, {}}, two{1, 1, {}};
  nmDispatch(3, &one);
  nmDispatch(3, &two);
  EXPECT_EQ(gCalls[0], 1);
  EXPECT_EQ(gCalls[1], 1);
  // Takes the rows out again, since other tests here count on family 1 being unregistered.
  nmRegisterFamily(1, nullptr, 0);
}

TEST_F(Dispatch, OverridesStayUntilShutdown) {
  nmSetChannelHandler(3, FAMILY_HTH, hthEXIT_FLIGHT, handlerB);
  nmResetChannel(3, nullptr, 0, 1);  // a new connection on the same index
  nmDispatch(3, &exitFlight);
  EXPECT_EQ(gCalls[1], 1);
  nmInit(20);  // rebuilds the table: the override is gone
  nmDispatch(3, &exitFlight);
  EXPECT_EQ(gCalls[1], 1);
}

TEST_F(Dispatch, RegistrationRefusesBadRows) {
  static MessageDef noFormat[] = {{0, nullptr, "tsNONE", 0, nullptr}};
  static MessageDef malformed[] = {{0, "s1", "tsBAD", 0, nullptr}};
  // 0xFF elements of two slots plus the count make 511 slots, against 378 in the largest message
  // of the tables.
  static MessageDef tooLarge[] = {{0, "aFF(ll)", "tsHUGE", 0, nullptr}};
  static MessageDef fine[] = {{0, "b", "tsFINE", 4, nullptr}};
  EXPECT_EQ(nmRegisterFamily(1, noFormat, 1), -1);
  EXPECT_EQ(nmRegisterFamily(1, malformed, 1), -1);
  EXPECT_EQ(nmRegisterFamily(1, tooLarge, 1), -1);
  EXPECT_EQ(nmFindMessage(1, 0), nullptr);  // nothing registered by a refusal
  EXPECT_EQ(nmRegisterFamily(33, fine, 1), -1);
  EXPECT_EQ(nmRegisterFamily(-1, fine, 1), -1);
  // An id travels as one byte, so ids past 255 could not be sent. The table holds one row, so the
  // count has to be refused before the rows are read.
  EXPECT_EQ(nmRegisterFamily(1, fine, 257), -1);
}

}  // namespace
