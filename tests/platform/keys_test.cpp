// Keys: physical keys to scan codes and virtual keys, the key messages'
// flags, and characters made by translation.
#include "platform/win/pf_keys.h"
#include "window_fixture.h"

#include <string>

namespace {

using W = WindowSystem;

struct KeyCase {
  const char* name;
  int usage, scan, vk;
};

// Scan codes of 0x80 and up mark extended keys: right Ctrl is 0x9D, which is left Ctrl's 0x1D plus
// 0x80. Both give VK_CONTROL, so only the scan code tells them apart.
const KeyCase kKeyCases[] = {
    {"A", 4, 0x1E, 'A'},           {"Digit1", 30, 0x02, '1'},       {"Space", 44, 0x39, VK_SPACE},
    {"F4", 61, 0x3E, VK_F4},       {"F12", 69, 0x58, VK_F12},       {"LeftCtrl", 224, 0x1D, VK_CONTROL},
    {"RightCtrl", 228, 0x9D, VK_CONTROL}, {"RightAlt", 230, 0xB8, VK_MENU}, {"PadEnter", 88, 0x9C, VK_RETURN},
    {"Up", 82, 0xC8, VK_UP},       {"Apps", 101, 0xDD, VK_APPS},    {"NumLock", 83, 0x45, VK_NUMLOCK},
    {"PadSlash", 84, 0xB5, VK_DIVIDE},
};

class PfKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PfKeyTable, GivesScanCodeAndVirtualKey) {
  // Starting at -1 makes an output that was never written fail the comparisons below.
  int scan = -1, vk = -1;
  ASSERT_EQ(pfKeyFromUsage(GetParam().usage, &scan, &vk), 1);
  EXPECT_EQ(scan, GetParam().scan);
  EXPECT_EQ(vk, GetParam().vk);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, PfKeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(PfKeys, EveryKeyTheKeyMapsNameCanBePressed) {
  // The key codes the key and stick map files give names to.
  std::vector<int> named = {156, 181, 183, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 87, 88};
  for (int c = 1; c <= 83; c++)
    if (c != 29 && c != 42 && c != 54 && c != 55 && c != 56 && c != 58) named.push_back(c);
  for (int code : named) {
    bool found = false;
    // Searches backwards by trying each usage until one gives the code. scan is read only after a
    // nonzero return, so it needs no starting value.
    for (int usage = 0; usage < 256 && !found; usage++) {
      int scan, vk;
      found = pfKeyFromUsage(usage, &scan, &vk) && scan == code;
    }
    EXPECT_TRUE(found) << "no key gives code " << code;
  }
  int scan, vk;
  EXPECT_EQ(pfKeyFromUsage(0, &scan, &vk), 0);
  EXPECT_EQ(pfKeyFromUsage(255, &scan, &vk), 0);
}

TEST(PfKeys, KeystrokeFlags) {
  // The repeat count sits in the low word and the scan code's low seven bits from bit 16. Its 0x80
  // bit moves to bit 24, so 0x9D becomes 0x011D0000. The last three arguments set bit 30 (was
  // down), bit 29 (Alt) and bit 31 (release).
  EXPECT_EQ(pfKeyLParam(0x1E, 1, 0, 0, 0), 0x001E0001);
  EXPECT_EQ(pfKeyLParam(0x9D, 1, 0, 0, 0), 0x011D0001);  // right Ctrl: extended
  EXPECT_EQ(pfKeyLParam(0x3E, 1, 0, 1, 0), 0x203E0001);  // Alt+F4
  EXPECT_EQ((uint32_t)pfKeyLParam(0x1E, 1, 1, 0, 1), 0xC01E0001u);
  EXPECT_EQ(pfKeyLParam(0x1E, 3, 1, 0, 0), 0x401E0003);
  EXPECT_EQ((uint32_t)pfKeyLParam(0xDD, 1, 0, 0, 0) & 0x015D0000u, 0x015D0000u);  // Apps
}

class PfKeyInput : public ::testing::Test {
 protected:
  // Declared before w_, so it is built before the window and destroyed after it.
  WindowSystem ws_;
  PfWindow w_ = W::make();
  // Takes the virtual key first, while pfPostKey takes the scan code first.
  void press(int vk, int scan, int altDown = 0) { pfPostKey(w_, scan, vk, 1, 0, altDown); }
  void release(int vk, int scan) { pfPostKey(w_, scan, vk, 0, 0, 0); }
  // Takes every message, translating key-downs; the messages and the characters.
  std::vector<std::pair<uint32_t, PfWParam>> pump() {
    std::vector<std::pair<uint32_t, PfWParam>> out;
    PfMsg m;
    // Each message is recorded before it is translated, so a character made here turns up in a
    // later turn of the same loop. Paint messages are left out of the list but still dispatched.
    while (pfPeekMessage(&m, PM_REMOVE)) {
      if (m.message != WM_PAINT) out.push_back({m.message, m.wParam});
      pfTranslateMessage(&m);
      pfDispatchMessage(&m);
    }
    return out;
  }
};

TEST_F(PfKeyInput, CharactersFollowTheirKeysAndModifiers) {
  W::drain();
  press('A', 0x1E);
  pfPostMessage(w_, WM_USER, 0, 0);  // the character comes before it
  press(VK_SHIFT, 0x2A);
  press('1', 0x02);
  press('A', 0x1E);
  // All keys are posted before pump() reads any, so '!' comes out only if Shift's state follows
  // the messages as they are taken, not as they are posted.
  release(VK_SHIFT, 0x2A);
  press(VK_CONTROL, 0x1D);
  press('C', 0x2E);
  release(VK_CONTROL, 0x1D);
  press(VK_F1, 0x3B);
  typedef std::pair<uint32_t, PfWParam> M;
  std::vector<M> want = {
      {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_USER, 0},
      {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, '1'}, {WM_CHAR, '!'}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'},
      {WM_KEYUP, VK_SHIFT},
      {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'}, {WM_CHAR, 3}, {WM_KEYUP, VK_CONTROL},
      {WM_KEYDOWN, VK_F1},
  };
  EXPECT_EQ(pump(), want);
  EXPECT_EQ(pfGetKeyState(VK_SHIFT), 0);
}

TEST_F(PfKeyInput, AltMakesSystemKeysAndTheHookSeesItsFlag) {
  W::drain();
  // Static, so the hook's lambda can reach it without a capture and still convert to a plain
  // function pointer.
  static PfLParam seen;
  seen = 0;
  pfSetWindowsHook(WH_KEYBOARD, [](int code, PfWParam wp, PfLParam lp) -> PfResult {
    if (code == HC_ACTION && wp == VK_F4) seen = lp;
    return 0;
  });
  press(VK_MENU, 0x38, 1);
  press(VK_F4, 0x3E, 1);
  press('X', 0x2D, 1);
  auto got = pump();
  // Three key-downs and one character: Alt and F4 make none. Stopping here on a wrong count keeps
  // the indexing below in range.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].first, (uint32_t)WM_SYSKEYDOWN);
  EXPECT_EQ(got[1].first, (uint32_t)WM_SYSKEYDOWN);
  EXPECT_EQ(got[3], (std::pair<uint32_t, PfWParam>{WM_SYSCHAR, 'x'}));
  EXPECT_EQ((uint32_t)seen, 0x203E0001u);
  EXPECT_NE(pfGetKeyState(VK_MENU), 0);
}

}  // namespace
