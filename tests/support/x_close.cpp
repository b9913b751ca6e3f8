// tv_xclose WINDOW: asks a window to close as a window manager does (the
// WM_DELETE_WINDOW protocol message), on the display named by DISPLAY. The
// tests' virtual display runs no window manager.
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    puts("usage: tv_xclose WINDOW (a window id, decimal or 0x hex)");
    return 0;
  }
  char* end = nullptr;
  unsigned long window = argc == 2 ? strtoul(argv[1], &end, 0) : 0;
  if (argc != 2 || !end || *end || window == 0) {
    fputs("tv_xclose: give one window id\nusage: tv_xclose WINDOW\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    fputs("tv_xclose: cannot open the display\n", stderr);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, (Window)window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
