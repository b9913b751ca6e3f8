// A clean window system with an owner window that writes down, as short
// lines, what its controls tell it: "cmd <id> <code>" for WM_COMMAND,
// "ntf <id> <code>" (with details for some codes) for WM_NOTIFY, "hs"/"vs"
// <code> <position> for WM_HSCROLL / WM_VSCROLL. Input is handed to a
// control's procedure the way the queue would dispatch it.
#pragma once
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_keys.h"
#include "window_fixture.h"

#include <functional>
#include <string>
#include <vector>

// One piece of input for a control: a key down (with its key up when
// `up`), a system key, a character, or a mouse press, release or move at a
// client point.
struct Input {
  enum Kind { KEY, KEYDOWN, KEYUP, SYSKEY, CHAR, DOWN, UP, MOVE, DBL, CLICK } kind;
  int32_t a = 0, b = 0;
};

class ControlOwner {
 public:
  ControlOwner();
  ~ControlOwner();

  // A control of the class as a child of the owner window.
  PfWindow make(const char* className, int32_t id, uint32_t style, int32_t x, int32_t y, int32_t width,
                int32_t height, const char* text = "");
  // Feeds the input to the control (keys with pfGetKeyState kept right).
  static void feed(PfWindow control, const std::vector<Input>& input);

  PfWindow window() const { return owner_; }
  static std::vector<std::string> events;
  // The owner's answer to each WM_NOTIFY code (0 for the rest).
  static std::function<PfResult(int32_t code)> notifyAnswer;
  // The owner's answer to the controls' WM_CTLCOLOR... questions (the
  // message and the context); null leaves them to the default.
  static std::function<PfResult(uint32_t message, PfDC dc)> colorAnswer;

 private:
  WindowSystem ws_;
  PfWindow owner_ = 0;
};

std::string joined(const std::vector<std::string>& lines);
