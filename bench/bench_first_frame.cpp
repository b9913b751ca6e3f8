// Start-up side by side, on a virtual X display: the time from starting a
// program to its first frame, and its memory then. Each iteration starts
// the reference (a bare program that opens an SDL window of the front end's
// size and fills it) twice, once at once and once after a key, and then the
// client, whose title is skipped by a key as soon as its window is there;
// the client's figure is its first frame of the main menu. The keys are
// typed by the same helper for both, so its own delay is in both figures.
// Counters, per iteration and in the same run:
//   frame_ratio  = client's first menu frame / keyed reference's frame
//   frame_ratio_plain = the same against the reference that needs no key
//   memory_ratio = client's resident memory at the menu /
//                  (reference's resident memory + the front end's own data)
// where the front end's own data are the resource libraries it holds while
// the menu shows; each the mean over a repetition's iterations. The same
// quantities as ratios of medians over a repetition's iterations, so that
// one slow start of either program (a start takes 30 to 40 ms; another
// process given the core for a few milliseconds moves one sample by 10 %)
// does not move the figure:
//   frame_ratio_median  = median client frame / median keyed reference frame
//   memory_ratio_median = median client memory /
//                         (median reference memory + the front end's data)
// A second case (BM_FlightMemory) takes each client into an offline flight
// and compares their memory there (below).
// Needs Xvfb and xdotool; the programs of this build.
//
// Figures (medians of 5 repetitions of 3 iterations, 8-core machine shared
// with other builds, Mesa llvmpipe; release build):
//   before the front end stopped waiting for the 3D answer, stopped
//   rewriting the registry file at each start and dropped the libraries and
//   blocks the menu does not use (machine under heavy load, bare window
//   34 ms; an earlier, quieter run gave 4.6 and 1.44 for the frame):
//     talvenor    frame_ratio 6.41  memory_ratio 1.97 (menu 20.4 MiB, 312 ms)
//     talvenor2d  frame_ratio 2.95  memory_ratio 1.96 (menu 20.2 MiB, 159 ms)
//   after (bare window 26 ms, keyed 33 ms):
//     talvenor    frame_ratio 1.53  memory_ratio 1.65 (menu 16.9 MiB, 48 ms)
//     talvenor2d  frame_ratio 1.35  memory_ratio 1.58 (menu 16.3 MiB, 40 ms)
// The bare window program holds 9.9 MiB; the front end's own data are
// 0.5 MiB. What the menu still held beyond them (a heap profile at the
// menu): the main window's canvas (1.2 MiB), the menu dialog's and its
// buttons' canvases (0.5 MiB), the menu's background and button bitmaps at
// 32 bits a pixel (0.7 MiB), the fonts (FreeType, 1 MiB with the face),
// libstdc++ (1 MiB) and the program itself (0.7 MiB). The first-frame
// figures move with the machine's load: on a loaded machine (bare window
// 115 ms) the ratios after were 2.12 and 1.80.
//
// Then (data 0.79 MiB in these runs, load average 6 to 15):
//   before: the 3D client's dialog fonts were opened at start, its
//   hardware-3D copy was started first thing (building a GL context beside
//   the front end's first frames), the banner file was held as 32-bit
//   pixels, and the programs mapped the shared C++ runtime:
//     talvenor    frame_ratio 1.47  memory_ratio 1.64 (menu 17.4 MiB, 47 ms)
//     talvenor2d  frame_ratio 1.40  memory_ratio 1.59 (menu 16.8 MiB, 39 ms)
//   after fonts at first use, the copy started 250 ms into the loops, the
//   banner kept at its file's 8 bits (one picture made into pixels while it
//   is drawn), memory returned once the menu's first frames are out, and the
//   programs linked lean (runtime linked in, unused sections dropped):
//     talvenor    frame_ratio 1.20-1.39  memory_ratio 1.42 (menu 15.2 MiB)
//     talvenor2d  frame_ratio 1.27-1.36  memory_ratio 1.42 (menu 15.2 MiB)
//   Each step alone: linking the runtime in -0.8 MiB; the fonts -0.6 MiB
//   (3D client); the banner and the late return -0.7 MiB; the late copy
//   took the 3D client from 1.48 to 1.20 (60 ms to 34 ms, bare 29 ms) in
//   one run; four runs after gave 1.20 to 1.39 for either client.
// What still stood between the menu and 1.2x memory: the main window's
// canvas (1.2 MiB, a second copy of the window surface), FreeType with its
// face for the one version line (1.5 MiB with the library's code), the menu
// dialog's canvas and its background bitmap (0.35 MiB each), the program
// (0.85 MiB with the runtime). And after the key: the key waited for the
// end of a 4 ms sleep, and every paint of the menu (the dialog, eight
// buttons) was presented on its own, a whole-window copy each.
//
// Then (load average 9 to 12; before and after built side by side, runs
// alternating, medians of 5 x 3):
//   before:
//     talvenor    frame_ratio 1.21, 1.28  memory_ratio 1.42, 1.42 (15.2 MiB)
//     talvenor2d  frame_ratio 1.29, 1.22  memory_ratio 1.43, 1.42 (15.2 MiB)
//   after the main window drew straight into its system window's surface,
//   the default dialog font came built in (FreeType neither linked nor
//   loaded), the menu's background was made into pixels only while drawn,
//   a wait ended when the X connection had something to read, and a frame
//   waited until nothing was left to paint:
//     talvenor    frame_ratio 1.17, 1.01, 1.22  memory_ratio 1.19, 1.19, 1.19
//                 (menu 12.7 MiB, 38 to 48 ms)
//     talvenor2d  frame_ratio 1.07, 1.22, 1.25  memory_ratio 1.18, 1.19, 1.18
//                 (menu 12.6 MiB, 38 to 41 ms)
//   Each step alone, resident memory at the menu: the built-in font -1.1 MiB,
//   the main window's surface -1.2 MiB, the menu's background -0.3 MiB; the
//   key is taken about 2 ms sooner and the menu goes out in one frame.
// What is left beyond the bare window and the data: the menu dialog's and
// its buttons' canvases (0.35 + 0.13 MiB), the program (0.85 MiB), the two
// resource libraries not counted as data and the banner file (0.15 MiB).
//
// Then (8 runs each, one after the other, on two cores kept for measuring;
// other work on the rest of the machine, load average 7 to 10; medians of 5
// repetitions inside a run):
//   before, 3 iterations a repetition (frame_ratio, memory_ratio):
//     talvenor    1.24 1.19 1.10 1.13 1.21 1.16 1.16 1.16   memory 1.18-1.19
//     talvenor2d  1.28 1.15 1.17 1.10 1.30 1.24 1.14 1.16   memory 1.18-1.19
//   before, 7 iterations (frame_ratio_median; memory at the menu 12.7 MiB):
//     talvenor    1.18 1.13 1.21 1.21 1.15 1.18 1.15 1.19   memory 1.19-1.20
//     talvenor2d  1.11 1.12 1.12 1.12 1.18 1.15 1.13 1.02   memory 1.19-1.20
//   after a resource library's loading read only its directory (each
//   resource read at its first lock: the pictures the menu never shows are
//   never read), libsodium was loaded with the first secret and zlib gave
//   way to a CRC-32 of our own (neither mapped at the menu), the system
//   window was made in one call and moved or resized only when it differs
//   (about a dozen round trips to the X server fewer before the first
//   frame), memory went back only once the menu's first frames were out
//   (they reuse what start-up freed), and the backgrounds were made into
//   pixels straight on the window's surface (the main window's background
//   after the key: 1.15 ms before, 0.54 ms after; key to present 2.4 ms and
//   1.7 ms, timed by probes):
//     3 iterations (frame_ratio):
//       talvenor    1.13 1.01 1.17 1.11 1.11 1.13 1.03 1.21
//       talvenor2d  1.13 1.05 1.06 1.07 1.09 1.15 1.21 1.05
//     7 iterations (frame_ratio_median; frame_ratio of the same runs):
//       talvenor    1.11 1.08 1.11 1.07 1.08 1.17 1.08 1.06  (1.07-1.12)
//       talvenor2d  1.07 1.10 1.06 1.10 1.11 1.07 1.04 1.10  (1.06-1.12)
//     memory_ratio 1.13-1.14 for both (menu 12.1 MiB, bare 9.8-9.9 MiB, data
//     0.79 MiB). From the first key to the frame: the client 7.1 ms, the
//     keyed reference 5.2 ms (before: 8.3 and 5.1).
// With three iterations one slow start in a repetition moves its mean by a
// few hundredths, and a run's median of five such means still crossed 1.2
// once in eight runs of either client; seven iterations and the ratio of
// medians keep the runs within 1.02-1.17.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/xdisplay.h"

namespace {

// The menu's frame and its first button's light edge (client pixels).
const uint32_t kSand = 0xB89A64, kButtonEdge = 0x8C9CB0, kBareFill = 0x336699;
const int kMenuX = 148, kMenuY = 188, kButtonX = 238, kButtonY = 204;
const double kGiveUpSeconds = 60;
// The resource libraries the front end keeps loaded while the menu shows.
const char* const kFrontEndData[] = {"title.dll", "dlgbit.dll"};

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // windows come and go while we look

struct Screen {
  XDisplay server;
  Display* x = nullptr;
  std::string home;
  bool start() {
    if (!xdOnPath("Xvfb") || !xdOnPath("xdotool") || !server.start()) return false;
    x = XOpenDisplay(server.name().c_str());
    if (!x) return false;
    XSetErrorHandler(ignoreErrors);
    char folder[] = "/tmp/tv-bench-home-XXXXXX";
    if (!mkdtemp(folder)) return false;
    home = folder;
    return true;
  }
  // At exit: the connection closed, the scratch home removed, and the
  // server ended (by its record).
  ~Screen() {
    if (x) XCloseDisplay(x);
    if (!home.empty()) std::filesystem::remove_all(home);
  }
};

Screen* screen() {
  static Screen s;
  static bool started = s.start();
  return started ? &s : nullptr;
}

Window findWindow(Display* x, const char* name) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; i++) {
    char* title = nullptr;
    if (XFetchName(x, children[i], &title) && title) {
      if (strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

uint32_t pixelAt(Display* x, Window w, int px, int py) {
  XImage* image = XGetImage(x, w, px, py, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  uint32_t v = (uint32_t)XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return v;
}

long residentKiB(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  fclose(f);
  return kib;
}

struct Result {
  double seconds = 0;
  double keySeconds = 0;  // when the first key was typed (from the start)
  long rssKiB = -1;
};

// Starts the program and waits until `shown` holds for its window named
// `name`; with `skipKey`, a key is typed into the window until it does.
bool measure(Screen* s, const std::vector<std::string>& argv, const char* folder, const char* name,
             bool (*shown)(Display*, Window), bool skipKey, Result* out) {
  XdChild child;
  std::vector<std::unique_ptr<XdChild>> keys;
  const std::string display = "DISPLAY=" + s->server.name();
  double start = xdNow(), nextKey = 0;
  xdStart(&child, argv,
          {display, "HOME=" + s->home, "XDG_CONFIG_HOME=" + s->home, "SDL_VIDEODRIVER=x11", "PATH=/usr/bin:/bin"},
          folder, -1, -1);
  bool ok = false;
  while (xdNow() - start < kGiveUpSeconds) {
    if (child.waitFor(0) >= 0) break;
    Window w = findWindow(s->x, name);
    if (w && shown(s->x, w)) {
      out->seconds = xdNow() - start;
      ok = true;
      break;
    }
    if (w && skipKey && xdNow() >= nextKey) {
      if (keys.empty()) out->keySeconds = xdNow() - start;
      char id[32];
      snprintf(id, sizeof id, "%lu", (unsigned long)w);
      keys.push_back(std::make_unique<XdChild>());
      xdStart(keys.back().get(), {"/usr/bin/xdotool", "windowfocus", id, "key", "shift"}, {display}, nullptr, -1, -1);
      nextKey = xdNow() + 0.15;
    }
    xdPause(1);
  }
  for (auto& k : keys) k->waitFor(5);
  if (ok) {
    xdPause(300);  // what the first frames allocate is settled
    out->rssKiB = residentKiB(child.pid);
  }
  return ok && out->rssKiB > 0;
}

bool bareShown(Display* x, Window w) { return pixelAt(x, w, 320, 240) == kBareFill; }
bool menuShown(Display* x, Window w) {
  return pixelAt(x, w, kMenuX, kMenuY) == kSand && pixelAt(x, w, kButtonX, kButtonY) == kButtonEdge;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long frontEndDataKiB() {
  long bytes = 0;
  for (const char* file : kFrontEndData) {
    struct stat st;
    if (stat((std::string(TV_GAME_DIR) + "/" + file).c_str(), &st) == 0) bytes += (long)st.st_size;
  }
  return bytes / 1024;
}

void BM_MenuAgainstBareWindow(benchmark::State& state, const char* program) {
  Screen* s = screen();
  if (!s) {
    state.SkipWithError("no Xvfb, xdotool or X connection");
    return;
  }
  const long dataKiB = frontEndDataKiB();
  double frameRatio = 0, plainRatio = 0, memoryRatio = 0, bareMs = 0, keyedMs = 0, menuMs = 0, bareMiB = 0,
         menuMiB = 0, keyedAfterKeyMs = 0, menuAfterKeyMs = 0;
  std::vector<double> keyedSeconds, menuSeconds, bareKiB, menuKiB;
  for (auto _ : state) {
    Result bare, keyed, menu;
    if (!measure(s, {TV_BARE_WINDOW}, nullptr, "bare", bareShown, false, &bare) ||
        !measure(s, {TV_BARE_WINDOW, "--after-key"}, nullptr, "bare", bareShown, true, &keyed)) {
      state.SkipWithError("the bare window did not show");
      return;
    }
    if (!measure(s, {std::string(TV_GAME_DIR) + "/" + program}, TV_GAME_DIR, "Talvenor", menuShown, true, &menu)) {
      state.SkipWithError("the main menu did not show");
      return;
    }
    state.SetIterationTime(menu.seconds);
    frameRatio += menu.seconds / keyed.seconds;
    plainRatio += menu.seconds / bare.seconds;
    keyedMs += keyed.seconds * 1000;
    keyedAfterKeyMs += (keyed.seconds - keyed.keySeconds) * 1000;
    menuAfterKeyMs += (menu.seconds - menu.keySeconds) * 1000;
    memoryRatio += (double)menu.rssKiB / (double)(bare.rssKiB + dataKiB);
    bareMs += bare.seconds * 1000, menuMs += menu.seconds * 1000;
    bareMiB += bare.rssKiB / 1024.0, menuMiB += menu.rssKiB / 1024.0;
    keyedSeconds.push_back(keyed.seconds), menuSeconds.push_back(menu.seconds);
    bareKiB.push_back((double)bare.rssKiB), menuKiB.push_back((double)menu.rssKiB);
  }
  using C = benchmark::Counter;
  state.counters["frame_ratio"] = C(frameRatio, C::kAvgIterations);
  state.counters["frame_ratio_plain"] = C(plainRatio, C::kAvgIterations);
  state.counters["bare_key_ms"] = C(keyedMs, C::kAvgIterations);
  state.counters["memory_ratio"] = C(memoryRatio, C::kAvgIterations);
  state.counters["bare_ms"] = C(bareMs, C::kAvgIterations);
  state.counters["menu_ms"] = C(menuMs, C::kAvgIterations);
  // Of those, the time from the first key to the frame.
  state.counters["bare_after_key_ms"] = C(keyedAfterKeyMs, C::kAvgIterations);
  state.counters["menu_after_key_ms"] = C(menuAfterKeyMs, C::kAvgIterations);
  state.counters["bare_MiB"] = C(bareMiB, C::kAvgIterations);
  state.counters["menu_MiB"] = C(menuMiB, C::kAvgIterations);
  state.counters["data_MiB"] = dataKiB / 1024.0;
  state.counters["frame_ratio_median"] = median(menuSeconds) / median(keyedSeconds);
  state.counters["memory_ratio_median"] = median(menuKiB) / (median(bareKiB) + (double)dataKiB);
}

// Memory in a flight: the program started, its title skipped, Offline
// pressed and the plane selector's Fly clicked; the resident memory 3 s
// after the flight window shows the world (the 2D client's display and
// span pools against the 3D client's device, its driver and textures).
// Counters: each client's MiB in the flight and
//   flight_memory_ratio = 2D client's memory / 3D client's memory
// Figures (release build, Mesa llvmpipe, load average 23, 3 iterations):
//   talvenor2d 22.0 MiB, talvenor 122.6 MiB, flight_memory_ratio 0.18
const int kOfflineX = kButtonX - 10 + 80, kOfflineY = kButtonY + 30 + 13, kFlyX = 456, kFlyY = 419;

// The plane selector: the menu gone and a light face in the middle.
bool selectorShown(const XdShot& s) {
  if (s.width < 640 || s.height < 480 || s.at(kMenuX, kMenuY) == kSand) return false;
  int32_t light = 0;
  for (int32_t y = 140; y < 340; y += 4)
    for (int32_t x = 140; x < 500; x += 4) {
      const uint32_t p = s.at(x, y);
      light += (int32_t)((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3 > 170;
    }
  return light > 50 * 90 / 2;
}
// The flight window: neither the menu nor the selector, the top left inked.
bool flightShown(const XdShot& s) {
  if (s.width < 640 || s.height < 480 || s.at(kMenuX, kMenuY) == kSand || selectorShown(s)) return false;
  return s.inked(0, 0, 80, 80) > 80 * 80 / 2;
}

long flightKiB(Screen* s, const char* program) {
  XdChild child;
  xdStart(&child, {std::string(TV_GAME_DIR) + "/" + program},
          {"DISPLAY=" + s->server.name(), "HOME=" + s->home, "XDG_CONFIG_HOME=" + s->home, "SDL_VIDEODRIVER=x11",
           "PATH=/usr/bin:/bin"},
          TV_GAME_DIR, -1, -1);
  std::string id;
  auto await = [&](bool (*shown)(const XdShot&), const char* key) {
    XdShot shot;
    for (double end = xdNow() + kGiveUpSeconds; xdNow() < end; xdPause(50)) {
      if (child.waitFor(0) >= 0) return false;
      if (id.empty()) {
        if (Window w = findWindow(s->x, "Talvenor")) id = std::to_string((unsigned long)w);
        continue;
      }
      if (s->server.shoot(id, &shot) && shown(shot)) return true;
      if (key) s->server.key(id, key);
    }
    return false;
  };
  if (!await([](const XdShot& shot) { return shot.width >= 640 && shot.at(kMenuX, kMenuY) == kSand; }, "shift"))
    return -1;
  s->server.click(id, kOfflineX, kOfflineY);
  if (!await(selectorShown, nullptr)) return -1;
  s->server.click(id, kFlyX, kFlyY);
  if (!await(flightShown, nullptr)) return -1;
  xdPause(3000);
  return residentKiB(child.pid);
}

void BM_FlightMemory(benchmark::State& state) {
  Screen* s = screen();
  if (!s) {
    state.SkipWithError("no Xvfb, xdotool or X connection");
    return;
  }
  double kib2d = 0, kib3d = 0, ratio = 0;
  for (auto _ : state) {
    const long two = flightKiB(s, "talvenor2d"), three = flightKiB(s, "talvenor");
    if (two <= 0 || three <= 0) {
      state.SkipWithError("a client did not reach a flight");
      return;
    }
    kib2d += (double)two, kib3d += (double)three, ratio += (double)two / (double)three;
  }
  using C = benchmark::Counter;
  state.counters["flight_2d_MiB"] = C(kib2d / 1024, C::kAvgIterations);
  state.counters["flight_3d_MiB"] = C(kib3d / 1024, C::kAvgIterations);
  state.counters["flight_memory_ratio"] = C(ratio, C::kAvgIterations);
}

BENCHMARK(BM_FlightMemory)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_MenuAgainstBareWindow, talvenor, "talvenor")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_MenuAgainstBareWindow, talvenor2d, "talvenor2d")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->Repetitions(5);

}  // namespace
