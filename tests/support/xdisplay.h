// A virtual X display for tests that need real windows: Xvfb on a display
// number the server chooses (-displayfd), short helpers (xdotool, xwd) run on
// it, screenshots of windows, and programs started on it.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Seconds since an arbitrary start, for bounded polls; a pause in milliseconds.
double xdNow();
void xdPause(int ms);
// True when the program is found along PATH.
bool xdOnPath(const char* name);

// A child process; killed and reaped when the record goes unless it was waited for.
struct XdChild {
  pid_t pid = -1;
  XdChild() = default;
  XdChild(const XdChild&) = delete;
  XdChild& operator=(const XdChild&) = delete;
  ~XdChild();
  // The exit status once it ended within the time (128 + signal for a signal), else -1.
  int waitFor(double seconds);
};

// Starts argv with extra environment entries (NAME=VALUE) in a folder; its
// standard output and error go to the descriptors (-1: /dev/null), keepFd
// stays open in the child.
void xdStart(XdChild* child, const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const char* folder, int outFd, int errFd = -1, int keepFd = -1);

// A screenshot of a window: 0x00RRGGBB pixels.
struct XdShot {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t at(int32_t x, int32_t y) const { return px[(size_t)y * width + x]; }
  // Pixels of the rectangle that are not black.
  int32_t inked(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
};

class XDisplay {
 public:
  XDisplay() = default;
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  // Ends the server with a request to stop, so that it takes its socket away
  // (a killed server leaves it behind).
  ~XDisplay();
  // Starts the server: true once it named its display and answers a client there.
  bool start();
  const std::string& name() const { return name_; }
  // Runs a short helper on the display and returns its standard output.
  std::string run(const std::vector<std::string>& argv) const;
  // The first top-level window of exactly that name (xwininfo reads names
  // of every text type, SDL's message boxes' UTF-8 ones too), or "".
  std::string findWindow(const std::string& name) const;
  bool shoot(const std::string& window, XdShot* shot) const;
  // A left click at a point of the window; keys typed into a window (focus first).
  void click(const std::string& window, int32_t x, int32_t y) const;
  void key(const std::string& window, const std::string& keys) const;

 private:
  // Asks a running server to stop and waits for it (killed after 10 s).
  void stop();
  XdChild server_;
  std::string name_;
};
