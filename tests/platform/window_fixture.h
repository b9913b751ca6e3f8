// A clean headless window system for one test: a test clock, an idle
// function that fails instead of waiting, and a log of the messages that the
// test windows' procedure saw.
#pragma once
#include "platform/win/pf_headless.h"
#include "platform/win/pf_queue.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_window.h"

#include <gtest/gtest.h>
#include <vector>

struct LoggedMessage {
  PfWindow window;
  uint32_t message;
  PfWParam wParam;
};

class WindowSystem {
 public:
  WindowSystem();
  ~WindowSystem();

  // A top-level (or child) window of the logging class "Test".
  static PfWindow make(PfWindow parent = 0, int32_t id = 0, uint32_t style = WS_VISIBLE);
  // Gets and dispatches until nothing is waiting; the messages taken.
  static std::vector<uint32_t> drain();

  static uint32_t now;
  static std::vector<LoggedMessage> log;
  // Result the logging procedure gives to each message; 0 for others.
  static PfResult answers[0x500];
};
