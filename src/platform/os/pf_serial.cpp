#include "platform/os/pf_serial.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t speedOf(int baud) {
  switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

}  // namespace

int pfSerialOpen(const char* path, int baud) {
  speed_t speed = speedOf(baud);
  if (!path || !speed) return -1;
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  termios t{};
  if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
    close(fd);
    return -1;
  }
  cfmakeraw(&t);
  t.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void pfSerialClose(int port) {
  if (port >= 0) close(port);
}

int pfSerialRead(int port, uint8_t* out, int size) {
  if (port < 0) return -1;
  // Raw mode with no minimum: 0 means nothing is waiting, unless the line
  // has hung up; other failures (EIO on a terminal) end it too.
  ssize_t n = read(port, out, (size_t)size);
  if (n > 0) return (int)n;
  if (n == 0) {
    pollfd p = {port, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
  }
  return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

int pfSerialWrite(int port, const uint8_t* data, int size) {
  if (port < 0) return -1;
  ssize_t n = write(port, data, (size_t)size);
  if (n >= 0) return (int)n;
  return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}
