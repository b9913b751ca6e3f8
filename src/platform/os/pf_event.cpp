/*
 * Keeps each event as a non-blocking eventfd counter; a take reads it back to zero, so several
 * signals before it count as one.
 */
#include "platform/os/pf_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

int32_t pfEventCreate() {
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd < 0 ? -1 : fd;
}

void pfEventSignal(int32_t event) {
  if (event < 0) return;
  eventfd_write(event, 1);
}

int pfEventTake(int32_t event) {
  if (event < 0) return 0;
  eventfd_t value = 0;
  return eventfd_read(event, &value) == 0 && value > 0 ? 1 : 0;
}

void pfEventClose(int32_t event) {
  if (event >= 0) close(event);
}
