// The communications kernel: the online service's shared library through
// which the login talks to the service. The program loads it at run time
// from the kernel folder and binds these five C entry points by name. The
// bytes exchanged are the same wire frames as on a socket.
#pragma once

#define TV_KERNEL_LIBRARY "Rkxcom.so"

#define TV_KERNEL_INITIALIZE "_RKXCommInitialize"
#define TV_KERNEL_READ_STATUS "_RKXCommReadStatus"
#define TV_KERNEL_GET_BUFFER "_RKXCommGetBuffer"
#define TV_KERNEL_SEND_BUFFER "_RKXCommSendBuffer"
#define TV_KERNEL_SET_NOTIFY_EVENT "_RKXCommSetNotifyEvent"

extern "C" {
// Below 0: the kernel is not available.
typedef int (*TvKernelInitialize)(void);
// Above 0 data waiting, 0 nothing, below 0 the link is gone.
typedef int (*TvKernelReadStatus)(void);
// Copies at most capacity received bytes into buffer: their count, 0 when
// nothing is waiting, below 0 when the link is gone.
typedef int (*TvKernelGetBuffer)(unsigned char* buffer, int capacity);
// Sends the bytes; the result is handed back to the caller unexamined.
typedef int (*TvKernelSendBuffer)(const unsigned char* bytes, int count);
// Hands the kernel an event descriptor (an eventfd) that it signals, by
// writing an 8-byte count of 1, whenever received data is waiting.
typedef int (*TvKernelSetNotifyEvent)(int event);
}
