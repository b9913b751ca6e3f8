// The program on a virtual X display: the captioned 640 x 480 window comes
// up, the title scrolls, the front end shows the banner and the main menu
// with its eight buttons, and a click on Exit ends the program with status 0.
#include "support/child_log.h"
#include "support/scratch_dir.h"
#include "support/xdisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {


// A child process started from an argument vector; killed and reaped when
// the record goes unless it was waited for. A child whose output went to
// files (outPath, errPath) leaves that output in the test's child log when
// the record goes, with its exit status.
struct Child {
  pid_t pid = -1;
  std::string command, outPath, errPath;
  int status = -1;
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (!outPath.empty() || !errPath.empty())
      childLogKeep(command, status, outPath.empty() ? "" : childLogRead(outPath),
                   errPath.empty() ? "" : childLogRead(errPath));
  }
  // The exit status once it ended within the time, else -1 (it keeps running).
  int waitFor(double seconds) {
    double until = xdNow() + seconds;
    while (pid > 0 && xdNow() < until) {
      int raw;
      pid_t got = waitpid(pid, &raw, WNOHANG);
      if (got == pid) {
        pid = -1;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return status;
      }
      xdPause(50);
    }
    return -1;
  }
};

// Where a child's output goes: a file (created afresh), another descriptor,
// or nowhere.
struct Output {
  std::string path;
  int fd = -1;
};

int openOutput(const Output& o, int null) {
  if (!o.path.empty()) return open(o.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  return o.fd >= 0 ? o.fd : null;
}

// Starts argv with extra environment entries in a folder, its standard
// output and error going where out and err say; keepFd stays open in it.
void start(Child* child, const std::vector<std::string>& argv, const std::vector<std::string>& env,
           const char* folder, const Output& out, const Output& err, int keepFd = -1) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  child->command.clear();
  for (const std::string& a : argv) child->command += (child->command.empty() ? "" : " ") + a;
  child->outPath = out.path, child->errPath = err.path;
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    int outFd = openOutput(out, null), errFd = openOutput(err, null);
    if (outFd < 0 || errFd < 0) _exit(125);
    dup2(null, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    for (int fd = 3; fd < 256; fd++)
      if (fd != keepFd) close(fd);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (folder && chdir(folder) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  child->pid = pid;
}

// Runs a short helper (xdotool, xwd) on the display and returns its output.
// A helper that fails leaves what it printed in the child log.
std::string output(const std::vector<std::string>& argv, const std::string& display) {
  int fds[2], errFds[2];
  if (pipe(fds) != 0) return "";
  if (pipe(errFds) != 0) {
    close(fds[0]), close(fds[1]);
    return "";
  }
  std::string out, err;
  int status = -1;
  {
    Child child;
    start(&child, argv, {"DISPLAY=" + display}, nullptr, Output{"", fds[1]}, Output{"", errFds[1]});
    close(fds[1]);
    close(errFds[1]);
    char buffer[65536];
    pollfd p[2] = {{fds[0], POLLIN, 0}, {errFds[0], POLLIN, 0}};
    for (int open = 2; open > 0;) {
      if (poll(p, 2, 20000) <= 0) break;  // a helper that hangs is given up on
      for (pollfd& one : p) {
        if (one.fd < 0 || !(one.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = read(one.fd, buffer, sizeof buffer);
        if (n > 0) {
          (one.fd == fds[0] ? out : err).append(buffer, (size_t)n);
        } else {
          close(one.fd);
          one.fd = -1;
          open--;
        }
      }
    }
    for (pollfd& one : p)
      if (one.fd >= 0) close(one.fd);
    status = child.waitFor(20);
    // A search that finds nothing yet ends with 1 and says nothing: not kept.
    if (status != 0 && (status != 1 || !err.empty())) childLogKeep(child.command, status, out, err);
  }
  return out;
}

// A screenshot of a window: its 0x00RRGGBB pixels read from xwd's dump.
struct Shot {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t at(int32_t x, int32_t y) const { return px[(size_t)y * width + x]; }
  // The pixels of a rectangle, for telling frames apart.
  std::vector<uint32_t> area(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    std::vector<uint32_t> out;
    for (int32_t y = top; y < bottom; y++)
      for (int32_t x = left; x < right; x++) out.push_back(at(x, y));
    return out;
  }
};

uint32_t be32(const std::string& s, size_t at) {
  return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 | (uint32_t)(uint8_t)s[at + 2] << 8 |
         (uint8_t)s[at + 3];
}

// The colour of a masked channel as 8 bits.
uint32_t channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) shift++;
  return ((v & mask) >> shift) * 255 / (mask >> shift);
}

bool shoot(const std::string& display, const std::string& window, Shot* shot) {
  std::string d = output({"xwd", "-silent", "-id", window}, display);
  if (d.size() < 100) return false;
  uint32_t header = be32(d, 0), width = be32(d, 16), height = be32(d, 20), order = be32(d, 28);
  uint32_t bits = be32(d, 44), line = be32(d, 48), red = be32(d, 56), green = be32(d, 60), blue = be32(d, 64);
  uint32_t colors = be32(d, 76);
  size_t pixels = (size_t)header + (size_t)colors * 12;
  if (bits != 32 || width == 0 || height == 0 || d.size() < pixels + (size_t)line * height) return false;
  shot->width = (int32_t)width, shot->height = (int32_t)height;
  shot->px.resize((size_t)width * height);
  for (uint32_t y = 0; y < height; y++)
    for (uint32_t x = 0; x < width; x++) {
      const uint8_t* p = (const uint8_t*)d.data() + pixels + (size_t)y * line + 4 * x;
      uint32_t v = order == 0 ? (uint32_t)p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24
                              : (uint32_t)p[3] | p[2] << 8 | p[1] << 16 | (uint32_t)p[0] << 24;
      shot->px[(size_t)y * width + x] = channel(v, red) << 16 | channel(v, green) << 8 | channel(v, blue);
    }
  return true;
}

// The front end's known places, in client pixels: the menu's frame (the menu
// stands at 148, 188), the light top edge of each of its eight buttons (30
// pixels apart), the banner's frame and the background's frame.
const uint32_t kSand = 0xB89A64, kButtonEdge = 0x8C9CB0, kLabel = 0xBEBEBE, kPale = 0xC8D4E0, kSteel = 0x3C4A5C;
const int32_t kMenuX = 148, kMenuY = 188, kButtonX = 228, kButtonY = 204, kButtonStep = 30;
const int32_t kButtonW = 160, kButtonH = 26;

bool menuShown(const Shot& s) {
  if (s.at(kMenuX, kMenuY) != kSand || s.at(kMenuX + 319, kMenuY + 271) != kSand) return false;
  for (int i = 0; i < 8; i++)
    if (s.at(kButtonX + 10, kButtonY + i * kButtonStep) != kButtonEdge) return false;
  return true;
}

bool allBlack(const std::vector<uint32_t>& px) {
  for (uint32_t p : px)
    if (p != 0) return false;
  return true;
}

TEST(Xvfb, FrontEndShowsTheMenuAndExitEndsTheProgram) {
  const char* ci = getenv("CI");
  bool mustRun = ci && strcmp(ci, "true") == 0;
  for (const char* tool : {"Xvfb", "xwd", "xdotool", "xwininfo"})
    if (!xdOnPath(tool)) {
      if (mustRun) FAIL() << tool << " is missing (install xvfb, x11-apps, x11-utils, xdotool)";
      GTEST_SKIP() << tool << " is missing";
    }
  ScratchDir scratch;
  std::string home = scratch.path().string();

  XDisplay server;
  ASSERT_TRUE(server.start()) << "Xvfb did not start";
  const std::string display = server.name();

  Child game;
  start(&game, {std::string(TV_GAME_DIR) + "/talvenor"},
        // The system libraries have no frame pointers: only the slow unwinder
        // finds their frames in a leak's stack, which the suppressions name.
        {"DISPLAY=" + display, "HOME=" + home, "XDG_CONFIG_HOME=" + home, "SDL_VIDEODRIVER=x11",
         std::string("LSAN_OPTIONS=suppressions=") + TV_XVFB_SUPPRESSIONS},
        TV_GAME_DIR, Output{home + "/talvenor.out"}, Output{home + "/talvenor.err"});

  // The window, by its exact caption.
  std::string window;
  for (double until = xdNow() + 60; xdNow() < until && window.empty(); xdPause(100)) {
    ASSERT_EQ(game.waitFor(0), -1) << "the program ended before its window came";
    window = output({"xdotool", "search", "--name", "^Talvenor$"}, display);
    window = window.substr(0, window.find('\n'));
  }
  ASSERT_FALSE(window.empty()) << "no window captioned Talvenor";

  // The title scrolls (its rectangle changes from frame to frame) until the menu comes.
  std::set<std::vector<uint32_t>> titles;
  Shot shot;
  bool menu = false;
  for (double until = xdNow() + 120; xdNow() < until && !menu; xdPause(20)) {
    if (!shoot(display, window, &shot)) continue;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    menu = menuShown(shot);
    std::vector<uint32_t> title = shot.area(12, 221, 163, 370);
    if (!menu && !allBlack(title)) titles.insert(title);
  }
  ASSERT_TRUE(menu) << "the main menu did not appear";
  EXPECT_GE(titles.size(), 2u) << "the title did not scroll";

  // Not a blank frame: the background's frame, the banner and a label on every button.
  EXPECT_EQ(shot.at(1, 1), kSteel);
  EXPECT_EQ(shot.at(88, 5), kPale);
  EXPECT_NE(shot.at(300, 30), shot.at(300, 120)) << "no banner picture";
  for (int i = 0; i < 8; i++) {
    int labelled = 0;
    for (int32_t y = 0; y < kButtonH; y++)
      for (int32_t x = 0; x < kButtonW; x++) labelled += shot.at(kButtonX + x, kButtonY + i * kButtonStep + y) == kLabel;
    EXPECT_GT(labelled, 3) << "button " << i << " has no label";
  }

  // Exit is the last button.
  std::string middle = std::to_string(kButtonY + 7 * kButtonStep + kButtonH / 2);
  output({"xdotool", "mousemove", "--window", window, std::to_string(kButtonX + kButtonW / 2), middle, "click", "1"},
         display);
  EXPECT_EQ(game.waitFor(60), 0) << "the program did not end with status 0 after Exit";
}

}  // namespace
