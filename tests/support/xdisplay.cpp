/*
 * Runs a virtual X server and works on it through command-line helpers. start() launches the
 * server, reads the display number it reports through a pipe and keeps it as the display name.
 * run() hands that name to each helper as DISPLAY; finding, capturing, clicking and typing all go
 * through run(), so they need a successful start() first. A process record holds a positive pid
 * only while there is a child left to reap.
 */
#include "support/xdisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

double xdNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

void xdPause(int ms) {
  timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

bool xdOnPath(const char* name) {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string file = dirs.substr(start, end - start) + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return true;
    // For "/usr/bin:/bin" start goes 0, 9, 14; 14 is past the size of 13, which ends the loop
    // after the last folder.
    start = end + 1;
  }
  return false;
}

XdChild::~XdChild() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// Looks at the child at least once, so a time of 0 asks whether it has ended without pausing.
int XdChild::waitFor(double seconds) {
  double until = xdNow() + seconds;
  while (pid > 0) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // The pid may be reused once reaped; clearing it keeps the destructor from killing an
      // unrelated process.
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (xdNow() >= until) break;
    xdPause(50);
  }
  return -1;
}

void xdStart(XdChild* child, const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const char* folder, int outFd, int errFd, int keepFd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(outFd >= 0 ? outFd : null, 1);
    dup2(errFd >= 0 ? errFd : null, 2);
    for (int fd = 3; fd < 1024; fd++)
      if (fd != keepFd) close(fd);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (folder && chdir(folder) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  // A failed fork stores -1, which waitFor and the destructor pass over.
  child->pid = pid;
}

int32_t XdShot::inked(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  int32_t n = 0;
  // The rectangle is cut at the right and bottom edges only; left and top must not be negative.
  for (int32_t y = top; y < bottom && y < height; y++)
    for (int32_t x = left; x < right && x < width; x++) n += at(x, y) != 0;
  return n;
}

XDisplay::~XDisplay() { stop(); }

void XDisplay::stop() {
  if (server_.pid <= 0) return;
  kill(server_.pid, SIGTERM);
  server_.waitFor(10);
  // Still positive only when waitFor ran out of time.
  if (server_.pid > 0) {
    kill(server_.pid, SIGKILL);
    waitpid(server_.pid, nullptr, 0);
    server_.pid = -1;
  }
}

bool XDisplay::start() {
  // A server that named its display but does not answer on it (a client
  // told no display was there) is replaced by a new one. -noreset: by
  // default the server starts itself afresh each time its last client goes,
  // and a client that connects meanwhile (the program, just after the check
  // below) may be turned away with "unable to open display".
  for (int attempt = 0; attempt < 3; attempt++) {
    stop();
    int fds[2];
    if (pipe(fds) != 0) return false;
    xdStart(&server_,
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"},
            {}, nullptr, -1, -1, fds[1]);
    // With the parent's write end closed, the read below sees the end of the pipe when the server
    // goes.
    close(fds[1]);
    std::string number;
    // The newline marks the number as complete: "99\n" becomes ":99", while a lone "9" could be
    // the start of a longer number.
    for (double until = xdNow() + 30; xdNow() < until && (number.empty() || number.back() != '\n');) {
      pollfd p = {fds[0], POLLIN, 0};
      char c;
      if (poll(&p, 1, 500) > 0 && read(fds[0], &c, 1) == 1)
        number += c;
      else if (server_.waitFor(0) >= 0)
        break;
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') return false;
    number.pop_back();
    name_ = ":" + number;
    // A real client's answer is the proof that the display accepts connections.
    if (run({"xwininfo", "-root"}).find("Window id:") != std::string::npos) return true;
    name_.clear();
  }
  return false;
}

std::string XDisplay::run(const std::vector<std::string>& argv) const {
  int fds[2];
  if (pipe(fds) != 0) return "";
  XdChild child;
  xdStart(&child, argv, {"DISPLAY=" + name_}, nullptr, fds[1]);
  close(fds[1]);
  std::string out;
  char buffer[65536];
  for (;;) {
    pollfd p = {fds[0], POLLIN, 0};
    // The 20 s apply to each wait for output, not to the helper's whole run.
    if (poll(&p, 1, 20000) <= 0) break;  // a helper that hangs is given up on
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, (size_t)n);
  }
  close(fds[0]);
  // A helper still running after this is killed by the destructor of child.
  child.waitFor(20);
  return out;
}

std::string XDisplay::findWindow(const std::string& name) const {
  // Lines such as '     0x800002 "Play": ("talvenor" "talvenor")  429x127+745+681  +745+681'.
  std::string tree = run({"xwininfo", "-root", "-children"});
  // The quotes and colon make the match exact: "Play" does not find a window named "Play again".
  const std::string quoted = " \"" + name + "\": ";
  for (size_t at = tree.find(quoted); at != std::string::npos; at = tree.find(quoted, at + 1)) {
    size_t start = tree.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    // The text between the line's start and the match should be the id; a match elsewhere fails
    // the 0x test and the search goes on.
    std::string id = tree.substr(start, at - start);
    id.erase(0, id.find_first_not_of(' '));
    if (id.rfind("0x", 0) == 0) return id;
  }
  return "";
}

namespace {

uint32_t be32(const std::string& s, size_t at) {
  // The cast to uint8_t comes first because a signed char of 0x80 or more would spread its sign
  // into the higher bytes.
  return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 | (uint32_t)(uint8_t)s[at + 2] << 8 |
         (uint8_t)s[at + 3];
}

// The colour of a masked channel as 8 bits.
uint32_t channel(uint32_t v, uint32_t mask) {
  // Without this return a zero mask would keep the loop below from ending.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) shift++;
  // With mask 0xF800 the shift is 11 and the top value 31, so 31 gives 255 and 16 gives 16 * 255 /
  // 31 = 131.
  return ((v & mask) >> shift) * 255 / (mask >> shift);
}

}  // namespace

bool XDisplay::shoot(const std::string& window, XdShot* shot) const {
  std::string d = run({"xwd", "-silent", "-id", window});
  if (d.size() < 100) return false;
  uint32_t header = be32(d, 0), width = be32(d, 16), height = be32(d, 20), order = be32(d, 28);
  uint32_t bits = be32(d, 44), line = be32(d, 48), red = be32(d, 56), green = be32(d, 60), blue = be32(d, 64);
  uint32_t colors = be32(d, 76);
  // The pixels follow the header and a colour table of 12 bytes an entry.
  size_t pixels = (size_t)header + (size_t)colors * 12;
  if (bits != 32 || width == 0 || height == 0 || d.size() < pixels + (size_t)line * height) return false;
  shot->width = (int32_t)width, shot->height = (int32_t)height;
  shot->px.resize((size_t)width * height);
  for (uint32_t y = 0; y < height; y++)
    for (uint32_t x = 0; x < width; x++) {
      // Rows are stepped by the dump's own line length, which may exceed 4 * width.
      const uint8_t* p = (const uint8_t*)d.data() + pixels + (size_t)y * line + 4 * x;
      uint32_t v = order == 0 ? (uint32_t)p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24
                              : (uint32_t)p[3] | p[2] << 8 | p[1] << 16 | (uint32_t)p[0] << 24;
      shot->px[(size_t)y * width + x] = channel(v, red) << 16 | channel(v, green) << 8 | channel(v, blue);
    }
  return true;
}

void XDisplay::click(const std::string& window, int32_t x, int32_t y) const {
  run({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

void XDisplay::key(const std::string& window, const std::string& keys) const {
  // The key command names no window, so the keys go to whichever has the focus.
  run({"xdotool", "windowfocus", window});
  run({"xdotool", "key", keys});
}
