#include "platform/os/pf_serial.h"

#include "platform/os/pf_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Ports on files of the memory folder, for fuzz targets: reads take the
// file's bytes from where the last read stopped to its present end, writes
// are taken and dropped. Their handles lie above any descriptor's.
enum { MEMORY_PORTS = 2, MEMORY_PORT_BASE = 0x40000000 };

struct MemoryPort {
  char path[256];  // empty while free
  size_t at;
};
MemoryPort gMemoryPorts[MEMORY_PORTS];

MemoryPort* memoryPort(int port) {
  int i = port - MEMORY_PORT_BASE;
  return i >= 0 && i < MEMORY_PORTS && gMemoryPorts[i].path[0] ? &gMemoryPorts[i] : nullptr;
}

int openMemoryPort(const char* path) {
  for (int i = 0; i < MEMORY_PORTS; i++) {
    MemoryPort& m = gMemoryPorts[i];
    if (m.path[0] || snprintf(m.path, sizeof m.path, "%s", path) >= (int)sizeof m.path) continue;
    m.at = 0;
    return MEMORY_PORT_BASE + i;
  }
  return -1;
}

int readMemoryPort(MemoryPort* m, uint8_t* out, int size) {
  const uint8_t* bytes;
  size_t length;
  if (!pfMemoryFileBytes(m->path, &bytes, &length)) return -1;  // the file went: the line hung up
  size_t n = m->at < length ? length - m->at : 0;
  if (n > (size_t)size) n = (size_t)size;
  if (n) memcpy(out, bytes + m->at, n);
  m->at += n;
  return (int)n;
}

}  // namespace

int pfSerialOpen(const char* path, int baud) {
  speed_t speed = speedOf(baud);
  if (!path || !speed) return -1;
  if (pfIsMemoryFile(path)) return openMemoryPort(path);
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
  if (MemoryPort* m = memoryPort(port)) m->path[0] = 0;
  else if (port >= 0 && port < MEMORY_PORT_BASE) close(port);
}

int pfSerialRead(int port, uint8_t* out, int size) {
  if (MemoryPort* m = memoryPort(port)) return readMemoryPort(m, out, size);
  if (port < 0 || port >= MEMORY_PORT_BASE) return -1;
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
  if (memoryPort(port)) return size;
  if (port < 0 || port >= MEMORY_PORT_BASE) return -1;
  ssize_t n = write(port, data, (size_t)size);
  if (n >= 0) return (int)n;
  return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}
