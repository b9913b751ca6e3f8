// A console, the radio family and a game connection on the local channel,
// whose sends the test captures as the message layer hands them over, and
// links to the game that note each call.
#pragma once
#include "core/console.h"
#include "core/session_flags.h"
#include "net/gameid.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "support/scratch_dir.h"
#include "ui/ui.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

struct SentMessage {
  uint32_t family, id;
  int32_t a, b;      // the first two slots
  std::string text;  // the text field of a radio line
};

class ChatTest : public ::testing::Test {
 public:
  static std::vector<SentMessage> sent;
  static std::vector<std::string> calls;  // "name arg ..." of each link called
  static int32_t answers[8];              // what some links answer (see the fixture)

 protected:
  void SetUp() override;
  void TearDown() override;

  // The kinds of game: offline, online, head-to-head host and client.
  enum Game { kOffline, kOnline, kHost, kClient };
  void play(Game game);
  // The console's lines, oldest first, and the last one.
  static std::vector<std::string> lines();
  static std::string lastLine();

  ScratchDir scratch;
};
