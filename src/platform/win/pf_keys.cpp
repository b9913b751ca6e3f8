/*
 * Turns physical keys into key messages and key messages into characters. A HID usage is looked up
 * for its scan code and virtual key, the message is built and queued for the focused window, and
 * once taken it can be translated into a character message. The one shared state is a table of the
 * keys that are down. It follows the messages reported as taken, not those still waiting, so a
 * Shift or Ctrl message must be reported before a later key is translated for it to count.
 */
#include "platform/win/pf_keys.h"

#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "platform/win/pf_winpool.h"

namespace {

struct KeyRow {
  // Both Shift, Ctrl and Alt keys share one virtual key, so only the scan code tells left from
  // right (Ctrl 0x1D and 0x9D).
  uint8_t usage, scan, vk;
};

// USB HID keyboard usages to set-1 scan codes and virtual keys.
const KeyRow kKeys[] = {
    {4, 0x1E, 'A'}, {5, 0x30, 'B'}, {6, 0x2E, 'C'}, {7, 0x20, 'D'}, {8, 0x12, 'E'}, {9, 0x21, 'F'},
    {10, 0x22, 'G'}, {11, 0x23, 'H'}, {12, 0x17, 'I'}, {13, 0x24, 'J'}, {14, 0x25, 'K'}, {15, 0x26, 'L'},
    {16, 0x32, 'M'}, {17, 0x31, 'N'}, {18, 0x18, 'O'}, {19, 0x19, 'P'}, {20, 0x10, 'Q'}, {21, 0x13, 'R'},
    {22, 0x1F, 'S'}, {23, 0x14, 'T'}, {24, 0x16, 'U'}, {25, 0x2F, 'V'}, {26, 0x11, 'W'}, {27, 0x2D, 'X'},
    {28, 0x15, 'Y'}, {29, 0x2C, 'Z'},
    {30, 0x02, '1'}, {31, 0x03, '2'}, {32, 0x04, '3'}, {33, 0x05, '4'}, {34, 0x06, '5'},
    {35, 0x07, '6'}, {36, 0x08, '7'}, {37, 0x09, '8'}, {38, 0x0A, '9'}, {39, 0x0B, '0'},
    {40, 0x1C, VK_RETURN}, {41, 0x01, VK_ESCAPE}, {42, 0x0E, VK_BACK}, {43, 0x0F, VK_TAB},
    {44, 0x39, VK_SPACE}, {45, 0x0C, VK_OEM_MINUS}, {46, 0x0D, VK_OEM_PLUS}, {47, 0x1A, VK_OEM_4},
    {48, 0x1B, VK_OEM_6}, {49, 0x2B, VK_OEM_5}, {50, 0x2B, VK_OEM_5}, {51, 0x27, VK_OEM_1},
    {52, 0x28, VK_OEM_7}, {53, 0x29, VK_OEM_3}, {54, 0x33, VK_OEM_COMMA}, {55, 0x34, VK_OEM_PERIOD},
    {56, 0x35, VK_OEM_2}, {57, 0x3A, VK_CAPITAL},
    {58, 0x3B, VK_F1}, {59, 0x3C, VK_F1 + 1}, {60, 0x3D, VK_F1 + 2}, {61, 0x3E, VK_F4}, {62, 0x3F, VK_F1 + 4},
    {63, 0x40, VK_F1 + 5}, {64, 0x41, VK_F1 + 6}, {65, 0x42, VK_F1 + 7}, {66, 0x43, VK_F1 + 8},
    {67, 0x44, VK_F1 + 9}, {68, 0x57, VK_F1 + 10}, {69, 0x58, VK_F12},
    {70, 0xB7, VK_SNAPSHOT}, {71, 0x46, VK_SCROLL}, {72, 0xC5, VK_PAUSE}, {73, 0xD2, VK_INSERT},
    {74, 0xC7, VK_HOME}, {75, 0xC9, VK_PRIOR}, {76, 0xD3, VK_DELETE}, {77, 0xCF, VK_END},
    {78, 0xD1, VK_NEXT}, {79, 0xCD, VK_RIGHT}, {80, 0xCB, VK_LEFT}, {81, 0xD0, VK_DOWN}, {82, 0xC8, VK_UP},
    {83, 0x45, VK_NUMLOCK}, {84, 0xB5, VK_DIVIDE}, {85, 0x37, VK_MULTIPLY}, {86, 0x4A, VK_SUBTRACT},
    {87, 0x4E, VK_ADD}, {88, 0x9C, VK_RETURN},
    {89, 0x4F, VK_NUMPAD0 + 1}, {90, 0x50, VK_NUMPAD0 + 2}, {91, 0x51, VK_NUMPAD0 + 3},
    {92, 0x4B, VK_NUMPAD0 + 4}, {93, 0x4C, VK_NUMPAD0 + 5}, {94, 0x4D, VK_NUMPAD0 + 6},
    {95, 0x47, VK_NUMPAD0 + 7}, {96, 0x48, VK_NUMPAD0 + 8}, {97, 0x49, VK_NUMPAD0 + 9},
    {98, 0x52, VK_NUMPAD0}, {99, 0x53, VK_DECIMAL}, {100, 0x56, VK_OEM_102}, {101, 0xDD, VK_APPS},
    {224, 0x1D, VK_CONTROL}, {225, 0x2A, VK_SHIFT}, {226, 0x38, VK_MENU}, {227, 0xDB, VK_LWIN},
    {228, 0x9D, VK_CONTROL}, {229, 0x36, VK_SHIFT}, {230, 0xB8, VK_MENU}, {231, 0xDC, VK_RWIN},
};

// Characters of the virtual keys on a US keyboard: plain and with Shift.
struct CharRow {
  // Letters and number pad digits have no row here, because charOf computes them.
  uint8_t vk;
  char plain, shifted;
};
const CharRow kChars[] = {
    {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'}, {'5', '5', '%'},
    {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('}, {'0', '0', ')'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_4, '[', '{'}, {VK_OEM_6, ']', '}'},
    {VK_OEM_5, '\\', '|'}, {VK_OEM_1, ';', ':'}, {VK_OEM_7, '\'', '"'}, {VK_OEM_3, '`', '~'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_102, '\\', '|'},
    {VK_SPACE, ' ', ' '}, {VK_RETURN, '\r', '\r'}, {VK_TAB, '\t', '\t'}, {VK_BACK, '\b', '\b'},
    {VK_ESCAPE, 0x1B, 0x1B}, {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'}, {VK_SUBTRACT, '-', '-'},
    {VK_DECIMAL, '.', '.'}, {VK_DIVIDE, '/', '/'},
};

// One entry per virtual key, 1 while it is down.
uint8_t gDown[256];

// Returns 0 when the key gives no character. Ctrl is tested before the table, so the table's
// characters apply only where Ctrl leaves them unchanged.
int charOf(int vk, int shift, int ctrl) {
  // Letter codes are the capital ASCII letters: 'C' gives 'c' plain, 'C' with Shift and 3 with
  // Ctrl, which wins over Shift.
  if (vk >= 'A' && vk <= 'Z') return ctrl ? vk - 'A' + 1 : shift ? vk : vk + ('a' - 'A');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  if (ctrl) {
    if (vk == VK_OEM_4) return 0x1B;
    if (vk == VK_OEM_6) return 0x1D;
    if (vk == VK_OEM_5) return 0x1C;
    // Return, Backspace and Escape go on to the table and keep their character under Ctrl; the
    // other keys left, such as Ctrl+1, give none.
    if (vk != VK_RETURN && vk != VK_BACK && vk != VK_ESCAPE) return 0;
  }
  for (const CharRow& r : kChars)
    if (r.vk == vk) return shift ? r.shifted : r.plain;
  return 0;
}

}  // namespace

// On an unknown usage *scan and *vk stay unwritten, so callers must test the result first. Usage
// 80, for example, gives scan 0xCB and VK_LEFT.
int pfKeyFromUsage(int usage, int* scan, int* vk) {
  for (const KeyRow& k : kKeys)
    if (k.usage == usage) {
      *scan = k.scan;
      *vk = k.vk;
      return 1;
    }
  return 0;
}

PfLParam pfKeyLParam(int scan, int repeat, int wasDown, int altDown, int up) {
  // Only the low seven scan bits go in here, as 0x80 becomes bit 24: a first press of the right
  // arrow (0xCD) gives 0x014D0001.
  uint32_t l = (uint32_t)(repeat & 0xFFFF) | ((uint32_t)(scan & 0x7F) << 16);
  if (scan & PF_KEY_EXTENDED) l |= 1u << 24;
  if (altDown) l |= 1u << 29;
  if (wasDown) l |= 1u << 30;
  if (up) l |= 1u << 31;
  return (PfLParam)l;
}

int pfPostKey(PfWindow window, int scan, int vk, int down, int repeat, int altDown) {
  // Alt is named by its key as well, so its own message is a system one whatever altDown says.
  int sys = altDown || vk == VK_MENU || vk == (VK_F1 + 9);
  uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Here repeat is only a flag that the key was already down; the count sent is 1 each time. A
  // release sets the previous-state bit too, so letting go of Escape gives 0xC0010001.
  PfLParam l = pfKeyLParam(scan, 1, down ? repeat : 1, altDown, !down);
  return pfPostInput(window, message, (PfWParam)vk, l, PfPoint{0, 0});
}

int pfTypeKey(PfWindow top, int scan, int vk, int down, int repeat, int altDown) {
  PfWindow focus = pfGetFocus();
  // A focus in some other top-level window is passed over, so the key stays with the window it was
  // typed into.
  PfWindow target = focus && (focus == top || pfIsChild(top, focus)) ? focus : top;
  return pfPostKey(target, scan, vk, down, repeat, altDown);
}

// The range test comes first because it guards the table index.
int pfGetKeyState(int vk) { return vk >= 0 && vk < 256 && gDown[vk] ? 0x8000 : 0; }

void pfKeyMessageTaken(const PfMsg* msg) {
  int down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  int up = msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  // Other messages leave the table alone. A key-up stores 0, since down is 0 then, and codes of
  // 256 and more would fall outside the table.
  if ((down || up) && msg->wParam < 256) gDown[msg->wParam] = (uint8_t)down;
}

void pfKeyStateReset() {
  for (uint8_t& d : gDown) d = 0;
}

int pfTranslateMessage(const PfMsg* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
  int alt = msg->message == WM_SYSKEYDOWN;
  // Shift and Ctrl come from the table as it stands now, while Alt is read from the message
  // itself.
  int c = charOf((int)msg->wParam, pfGetKeyState(VK_SHIFT) != 0, pfGetKeyState(VK_CONTROL) != 0);
  if (!c) return 0;
  // The copy keeps the window and the keystroke flags, so the character message carries the lParam
  // of its key.
  PfMsg out = *msg;
  out.message = alt ? WM_SYSCHAR : WM_CHAR;
  out.wParam = (PfWParam)c;
  // Put at the front so the character is read before keys already waiting, which keeps fast typing
  // in order.
  return pfQueuePushFront(&out);
}
