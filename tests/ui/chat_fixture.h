// A console, the radio family and a game connection on the local channel,
// whose sends the test captures as the message layer hands them over; and
// the settings the commands reach (the next flight, the weapons, the flight
// model, the views, the voice, the offline game) in known states, read back
// from their owners to see what a command changed.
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
#include <map>
#include <string>
#include <vector>

struct SentMessage {
  uint32_t family, id;
  int32_t a, b;      // the first two slots
  std::string text;  // the text field of a radio line
  int32_t c = 0, d = 0;  // the next two slots
};

class ChatTest : public ::testing::Test {
 public:
  static std::vector<SentMessage> sent;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The kinds of game: offline, online, head-to-head host and client.
  enum Game { kOffline, kOnline, kHost, kClient };
  void play(Game game);
  // The console's lines, oldest first, and the last one.
  static std::vector<std::string> lines();
  static std::string lastLine();

  // The settings the commands change, each as "name value", read from the
  // modules that keep them.
  using Settings = std::map<std::string, std::string>;
  // Every such setting back to where each test starts.
  static void knownSettings();
  static Settings settings();
  // What changed from before to now: "name value" with the new value, in
  // the names' order.
  static std::vector<std::string> changes(const Settings& before);

  ScratchDir scratch;
};
