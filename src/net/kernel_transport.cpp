// The communications kernel: the online service's library, loaded at run time.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/service_key.h"
#include "net/transport.h"
#include "platform/os/pf_event.h"
#include "platform/os/pf_library.h"

static char gKernelFolder[256];

void ntSetKernelFolder(const char* folder) {
  gKernelFolder[0] = 0;
  if (folder && strlen(folder) < sizeof gKernelFolder) strcpy(gKernelFolder, folder);
}

int ntKernelFolder(char* out, int32_t size) {
  const char* folder = gKernelFolder[0] ? gKernelFolder : getenv("TV_KERNEL_FOLDER");
  if (!folder || !folder[0]) return lsServiceValue("dllpath", out, size) == 0 && out[0] ? 0 : -1;
  if (size <= 0) return -1;
  int n = snprintf(out, (size_t)size, "%s", folder);
  return n > 0 && n < size ? 0 : -1;
}

// Loads the library and binds its entry points again; without a folder, or
// when the library does not load, the earlier binding stays.
static void bindKernel() {
  char folder[256], path[512];
  if (ntKernelFolder(folder, sizeof folder) != 0) return;
  int n = snprintf(path, sizeof path, "%s/%s", folder, TV_KERNEL_LIBRARY);
  if (n <= 0 || n >= (int)sizeof path) return;
  void* library = pfLibraryOpen(path);
  if (!library) return;
  KernelEntryPoints& k = gConnections.kernel;
  k.initialize = (TvKernelInitialize)pfLibrarySymbol(library, TV_KERNEL_INITIALIZE);
  k.readStatus = (TvKernelReadStatus)pfLibrarySymbol(library, TV_KERNEL_READ_STATUS);
  k.getBuffer = (TvKernelGetBuffer)pfLibrarySymbol(library, TV_KERNEL_GET_BUFFER);
  k.sendBuffer = (TvKernelSendBuffer)pfLibrarySymbol(library, TV_KERNEL_SEND_BUFFER);
  k.setNotifyEvent = (TvKernelSetNotifyEvent)pfLibrarySymbol(library, TV_KERNEL_SET_NOTIFY_EVENT);
}

int ntKernelConnect(const ConnectParams* params) {
  bindKernel();
  KernelEntryPoints& k = gConnections.kernel;
  if (!k.initialize) return -11;
  if (k.initialize() < 0) return -10;
  // The event is created once and handed over only when the kernel can take it;
  // without it the poll asks the kernel's status.
  if (gConnections.notifyEvent < 0 && k.setNotifyEvent) {
    gConnections.notifyEvent = pfEventCreate();
    if (gConnections.notifyEvent >= 0) k.setNotifyEvent(gConnections.notifyEvent);
  }
  int index = ntAddConnection(0, ROLE_CONNECTED, TRANSPORT_KERNEL, params->onConnect, params->onData,
                              params->onClose);
  if (index < 0) return -1;
  if (params->onConnect) params->onConnect(index, nullptr, 0, CONNECTION_CONNECTED);
  return index;
}

int16_t ntKernelPollStatus(int* useEvent) {
  *useEvent = 0;
  const KernelEntryPoints& k = gConnections.kernel;
  if (!k.readStatus) return POLL_ERROR;
  if (gConnections.notifyEvent >= 0) {
    *useEvent = 1;
    return 0;
  }
  int status = k.readStatus();
  return status > 0 ? POLL_READABLE : status < 0 ? POLL_ERROR : 0;
}

int16_t ntKernelEventReady() { return pfEventTake(gConnections.notifyEvent) ? POLL_READABLE : 0; }

int32_t ntKernelReceive(uint8_t* buffer, int32_t size) {
  if (!gConnections.kernel.getBuffer) return -1;
  int n = gConnections.kernel.getBuffer(buffer, size);
  if (n > size) return -1;  // a kernel that claims more than the buffer holds is not trusted
  return n < 0 ? -1 : n;
}

int ntKernelSend(const uint8_t* bytes, int32_t count) {
  if (!gConnections.kernel.sendBuffer) return -1;
  return gConnections.kernel.sendBuffer(bytes, count);
}
