// Helpers of the message-layer tests: byte strings written as hex, a
// transport that keeps what it is given, and a clean layer per test.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/message_layer.h"
#include "core/byteorder.h"
#include "net/msgdefs.h"

// "02 00 1F ..." -> bytes; blanks are ignored.
inline std::vector<uint8_t> hexBytes(const char* hex) {
  std::vector<uint8_t> out;
  std::string digits;
  for (const char* p = hex; *p; p++)
    if (isxdigit((unsigned char)*p)) digits += *p;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back((uint8_t)std::stoi(digits.substr(i, 2), nullptr, 16));
  return out;
}

// A transport that records every call.
struct SentFrames {
  static std::vector<std::vector<uint8_t>>& frames() {
    static std::vector<std::vector<uint8_t>> all;
    return all;
  }
  static std::vector<int>& connections() {
    static std::vector<int> all;
    return all;
  }
  static int send(int connection, const uint8_t* bytes, int32_t count) {
    frames().emplace_back(bytes, bytes + count);
    connections().push_back(connection);
    return count;
  }
  static void clear() {
    frames().clear();
    connections().clear();
  }
};

// Every family registered, 20 channels, no handlers; all undone afterwards.
class MessageLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nmInit(20);
    ASSERT_EQ(nmRegisterAllFamilies(), 0);
    clearHandlers();
    SentFrames::clear();
  }
  void TearDown() override {
    clearHandlers();
    nmShutdown();
  }
  static void clearHandlers() {
    for (const MessageFamilyInfo& info : gMessageFamilyInfo)
      for (int i = 0; i < info.count; i++) info.rows[i].handler = nullptr;
  }
};
