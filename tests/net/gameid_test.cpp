// Game ids: the handle codec, the service's rules and the new-id request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/connection.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/loopback_id_link.h"

namespace {

// The buffer holds the six characters of a handle and the terminating zero. The text is returned
// as a std::string because the buffer ends with the call.
std::string text(uint32_t id) {
  char out[7];
  giIdToText(id, out);
  return out;
}

std::string fileName(uint32_t id) {
  char out[7];
  giIdToFileName(id, out);
  return out;
}

// Six characters take five bits each, the first in bits 25 to 29. Codes 0 to 25 are letters, and
// 26 to 31 are the symbols - + = < > and *. So 0x1A, code 26 in the last place, reads as a closing
// "-". Bit 30 turns the letters to upper case unless bit 31 is set as well.
TEST(GameId, IdToText) {
  struct {
    uint32_t id;
    const char* handle;
  } cases[] = {
      {0, "aaaaaa"},
      {0x3FFFFFFF, "******"},
      {0x40000000, "AAAAAA"},
      {0x80000000, "aaaaaa"},      // bit 31: lower case
      {0xC0000001, "aaaaab"},      // bit 31 wins over bit 30
      {0x4000001A, "AAAAA-"},      // symbols have no case
      {(1u << 25) | (26u << 20) | (27u << 15) | (28u << 10) | (29u << 5) | 30u, "b-+=<>"},
      {(25u << 25) | 25u | 0x40000000u, "ZAAAAZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.id), c.handle) << std::hex << c.id;
}

// The reverse direction sets bit 30 for a capital and leaves it clear otherwise. In "ab?xyz" the
// unknown character still takes up its five bits, so x stays at bit 10 and does not move up.
TEST(GameId, TextToId) {
  struct {
    const char* handle;
    uint32_t id;
  } cases[] = {
      {"aaaaaa", 0},
      {"******", 0x3FFFFFFF},
      {"b-+=<>", (1u << 25) | (26u << 20) | (27u << 15) | (28u << 10) | (29u << 5) | 30u},
      {"Abcdef", 0x40000000u | (0u << 25) | (1u << 20) | (2u << 15) | (3u << 10) | (4u << 5) | 5u},
      {"ab", 1u << 20},       // a short text: the rest reads as code 0
      {"ab?xyz", (1u << 20) | (23u << 10) | (24u << 5) | 25u},  // outside the alphabet: 0
      {"abcdefgh", giTextToId("abcdef")},  // exactly six characters are read
  };
  for (const auto& c : cases) EXPECT_EQ(giTextToId(c.handle), c.id) << c.handle;
}

// The id has one case bit for the whole handle, so mixed case cannot survive a round trip. Symbols
// do not set that bit.
TEST(GameId, ACapitalAnywhereMakesTheWholeHandleUpperCase) {
  EXPECT_EQ(text(giTextToId("Abcdef")), "ABCDEF");
  EXPECT_EQ(text(giTextToId("abcdeF")), "ABCDEF");
  EXPECT_EQ(text(giTextToId("x-y<z*")), "x-y<z*");
}

// The file form drops the case and writes "-" as "_", while "+" and "*" stay as they are. Two ids
// that differ only in bit 30 therefore give the same file name.
TEST(GameId, FileNameForm) {
  EXPECT_EQ(fileName(giTextToId("-ab-cd")), "_ab_cd");
  EXPECT_EQ(fileName(giTextToId("AB-CD+")), "ab_cd+");
  EXPECT_EQ(fileName(0xFFFFFFFF), "******");
}

// The last two cases sit on the edge of the ids already taken: g is 6 and k is 10, so "aaaagk" is
// 6 * 32 + 10 = 202 and is refused, while 203 passes.
TEST(GameId, TheServicesRulesForANewHandle) {
  struct {
    const char* handle;
    int ok;
    const char* message;
  } cases[] = {
      {"abcdef", 1, ""},
      {"ab----", 1, ""},
      {"abcde", 0, "Your game id must be exactly 6 letters or -"},
      {"abcdefg", 0, "Your game id must be exactly 6 letters or -"},
      {"Abcdef", 0, "Your game can only be lowercase letters or -"},
      {"abc+ef", 0, "Your game can only be lowercase letters or -"},
      {"a-----", 0, "You must have at least 2 lowercase letters in your id"},
      {"aaaagk", 0, "aaaagk is already used please choose a different one"},  // id 202
      {"aaaagl", 1, ""},                                                     // id 203
  };
  for (const auto& c : cases) {
    // Emptied for each case, so an accepted handle shows that no message was written.
    char out[128] = "";
    EXPECT_EQ(giCheckNewId(c.handle, out, sizeof out), c.ok) << c.handle;
    EXPECT_STREQ(out, c.message) << c.handle;
  }
}

// ---- The request over a loopback connection ----

int gServerStatus;
std::string gServerSawLogin, gServerSawHandle;
// Plays the service: it keeps the login from slot 0 and the handle from slot 5 for the test to
// check, then answers on the same connection with the status the test chose beforehand.
int serverAnswers(int connection, MessageRecord* record) {
  gServerSawLogin = nmText(record, 0);
  gServerSawHandle = nmText(record, 5);
  send_idSET_PLAYER_ID_RESPONSE(connection, gServerStatus, gServerStatus ? "taken" : "Your id is now qwerty");
  return 0;
}

class NewId : public ::testing::Test {
 protected:
  void SetUp() override {
    client = openLoopbackIdLink(serverAnswers);
    ASSERT_GT(client, 0);
  }
  void TearDown() override { closeLoopbackIdLink(); }
  int client = -1;
};

// Status 0 becomes a result of 1, and the service's text replaces what the caller's buffer held.
TEST_F(NewId, AnAcceptedHandle) {
  gServerStatus = 0;
  char out[128] = "unchanged";
  EXPECT_EQ(giRequestNewId(client, "pilot", "qwerty", out, sizeof out), 1);
  EXPECT_STREQ(out, "Your id is now qwerty");
  EXPECT_EQ(gServerSawLogin, "pilot");
  EXPECT_EQ(gServerSawHandle, "qwerty");
}

// A non-zero status becomes 0, and the service's "taken" does not reach the caller.
TEST_F(NewId, ARefusedHandleLeavesTheTextAlone) {
  gServerStatus = 3;
  char out[128] = "unchanged";
  EXPECT_EQ(giRequestNewId(client, "pilot", "qwerty", out, sizeof out), 0);
  EXPECT_STREQ(out, "unchanged");
}

TEST(NewIdNoAnswer, GivesUpWithItsOwnMessage) {
  // No connection manager: every poll returns at once and no answer comes.
  ntShutdown();
  // The message layer and the id family are set up by hand here, since this test does not use the
  // loopback fixture.
  ASSERT_EQ(nmInit(20), 0);
  ASSERT_EQ(giInitIdFamily(), 0);
  char out[128] = "";
  // Connection 3 was never opened. The result -1 tells silence apart from a refusal, which gives
  // 0.
  EXPECT_EQ(giRequestNewId(3, "pilot", "qwerty", out, sizeof out), -1);
  EXPECT_STREQ(out, "No response from server");
  nmShutdown();
}

}  // namespace
