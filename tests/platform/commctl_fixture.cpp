/*
 * Turns what controls send to their owner window into short text lines that tests can compare, and
 * feeds them made-up input. ownerProc passes the messages of interest to describe(), which appends
 * to the static ControlOwner::events, and answers them through two optional callbacks. These are
 * static because a window procedure has no object, so one ControlOwner is meant to live at a time:
 * its constructor and destructor both reset them. Keys travel through the message queue, while
 * mouse input is sent directly to the control.
 */
#include "commctl_fixture.h"

#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"

#include <cstdio>

std::vector<std::string> ControlOwner::events;
std::function<PfResult(int32_t)> ControlOwner::notifyAnswer;
std::function<PfResult(uint32_t, PfDC)> ControlOwner::colorAnswer;

namespace {

// What is neither a command nor a scroll is read as a notification, so lp must then point to a
// PfNmHdr; ownerProc makes sure that it is not null.
std::string describe(uint32_t m, PfWParam wp, PfLParam lp) {
  char line[160];
  if (m == WM_COMMAND) {
    snprintf(line, sizeof line, "cmd %u %u", (unsigned)(wp & 0xFFFF), (unsigned)(wp >> 16 & 0xFFFF));
    return line;
  }
  if (m == WM_HSCROLL || m == WM_VSCROLL) {
    // The position is the high word taken as signed 16 bits, so a position below zero prints as
    // such.
    snprintf(line, sizeof line, "%s %u %d", m == WM_HSCROLL ? "hs" : "vs", (unsigned)(wp & 0xFFFF),
             (int)(int16_t)(wp >> 16 & 0xFFFF));
    return line;
  }
  const PfNmHdr* hdr = (const PfNmHdr*)lp;
  int n = snprintf(line, sizeof line, "ntf %u %d", (unsigned)hdr->idFrom, hdr->code);
  // The code tells which larger structure the header begins, so the cast waits for the check. The
  // details go in at line + n, right behind the "ntf" text.
  if (hdr->code == LVN_ITEMCHANGING || hdr->code == LVN_ITEMCHANGED) {
    const PfNmListView* lv = (const PfNmListView*)lp;
    snprintf(line + n, sizeof line - (size_t)n, " row %d %u>%u", lv->item, lv->oldState, lv->newState);
  } else if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == LVN_COLUMNCLICK) {
    const PfNmListView* lv = (const PfNmListView*)lp;
    snprintf(line + n, sizeof line - (size_t)n, " row %d col %d", lv->item, lv->subItem);
  } else if (hdr->code == UDN_DELTAPOS) {
    const PfNmUpDown* ud = (const PfNmUpDown*)lp;
    snprintf(line + n, sizeof line - (size_t)n, " pos %d delta %d", ud->pos, ud->delta);
  } else if (hdr->code == LVN_KEYDOWN) {
    snprintf(line + n, sizeof line - (size_t)n, " key %u", ((const PfNmLvKeyDown*)lp)->vkey);
  }
  return line;
}

PfResult ownerProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m == WM_COMMAND || m == WM_HSCROLL || m == WM_VSCROLL || (m == WM_NOTIFY && lp)) {
    ControlOwner::events.push_back(describe(m, wp, lp));
    // The event is already written down by now, so a notification that the callback refuses is
    // heard all the same.
    if (m == WM_NOTIFY && ControlOwner::notifyAnswer) return ControlOwner::notifyAnswer(((const PfNmHdr*)lp)->code);
    return 0;
  }
  if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC && ControlOwner::colorAnswer)
    return ControlOwner::colorAnswer(m, (PfDC)wp);
  return pfDefWindowProc(w, m, wp, lp);
}

PfLParam at(int32_t x, int32_t y) { return pfMakeLong(x, y); }

int scanOf(int vk) { return vk == VK_SHIFT ? 0x2A : vk == VK_CONTROL ? 0x1D : vk == VK_MENU ? 0x38 : 0x01; }

// A key message through the queue, so that pfGetKeyState follows it.
void key(PfWindow control, int vk, int down, int alt) {
  pfPostKey(control, scanOf(vk), vk, down, 0, alt);
  // Drained key by key, so each one is fully handled, and the key state updated, before the next
  // is posted.
  WindowSystem::drain();
}

}  // namespace

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += (all.empty() ? "" : " | ") + l;
  return all;
}

// The statics are reset and the default painters put back before any window exists, so that
// nothing from an earlier test reaches this one.
ControlOwner::ControlOwner() {
  events.clear();
  notifyAnswer = nullptr;
  colorAnswer = nullptr;
  pfRegisterControls();
  pfResetControlPainters();
  PfWindowClass wc = {"CtlOwner", ownerProc, 0, 0};
  EXPECT_EQ(pfRegisterClass(&wc), 1);
  owner_ = pfCreateWindow(0, "CtlOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, 0, 0, nullptr);
  EXPECT_NE(owner_, 0u);
}

// Drops the callbacks, which may refer to locals of the test that is ending.
ControlOwner::~ControlOwner() {
  events.clear();
  notifyAnswer = nullptr;
  colorAnswer = nullptr;
}

// Drains and clears events before it returns, so creating a control leaves no lines; lines that a
// test has not compared by then are lost too.
PfWindow ControlOwner::make(const char* className, int32_t id, uint32_t style, int32_t x, int32_t y, int32_t width,
                            int32_t height, const char* text) {
  PfWindow w = pfCreateWindow(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, owner_, id,
                              nullptr);
  EXPECT_NE(w, 0u) << className;
  WindowSystem::drain();
  events.clear();
  return w;
}

void ControlOwner::feed(PfWindow control, const std::vector<Input>& input) {
  for (const Input& i : input) {
    switch (i.kind) {
      case Input::KEY:
        key(control, i.a, 1, 0);
        key(control, i.a, 0, 0);
        break;
      case Input::KEYDOWN: key(control, i.a, 1, 0); break;
      case Input::KEYUP: key(control, i.a, 0, 0); break;
      case Input::SYSKEY:
        // Alt is held round the key: the three messages sent while it is down carry the alt flag,
        // and its own release does not.
        key(control, VK_MENU, 1, 1);
        key(control, i.a, 1, 1);
        key(control, i.a, 0, 1);
        key(control, VK_MENU, 0, 0);
        break;
      case Input::CHAR: pfSendMessage(control, WM_CHAR, (PfWParam)i.a, 0); break;
      case Input::DOWN: pfSendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, at(i.a, i.b)); break;
      case Input::UP: pfSendMessage(control, WM_LBUTTONUP, 0, at(i.a, i.b)); break;
      case Input::MOVE: pfSendMessage(control, WM_MOUSEMOVE, MK_LBUTTON, at(i.a, i.b)); break;
      case Input::DBL: pfSendMessage(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at(i.a, i.b)); break;
      case Input::CLICK:
        pfSendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, at(i.a, i.b));
        pfSendMessage(control, WM_LBUTTONUP, 0, at(i.a, i.b));
        break;
    }
  }
  WindowSystem::drain();
}
