// File transfers over a message connection (the ft family): what the rest of
// the program starts. Until transfers are built, transfer_stub.cpp notes each
// call in the step log and starts nothing (-1), unless a test stands in.
#pragma once
#include <cstdint>

// Events a transfer reports to its callback: finished (data: the local name
// of a download, or the path of an uploaded file), progress (data: the
// percentage as text), refused by the sender, the remote file changed, the
// work file cannot be opened, started (data: the download's record).
enum XfEvent : int32_t {
  XF_FINISHED = 0,
  XF_PROGRESS = 1,
  XF_REFUSED = 2,
  XF_CHANGED = 4,
  XF_NO_WORK_FILE = 5,
  XF_STARTED = 6,
};
// The callback's result becomes the message handler's: non-zero closes the
// connection.
typedef int (*XfCallback)(int32_t event, const void* data, int32_t userData);

enum { XF_BLOCK_SIZE = 768, XF_PROGRESS_BLOCKS = 10 };

// Uploads a file of the transfer folder to the peer, which stores it under
// remoteName: 0, or -1 when no transfer can start.
int xfStartUpload(int connection, const char* file, const char* remoteName, int32_t progressBlocks,
                  int32_t blockSize, XfCallback callback, int32_t userData);

// A test's stand-in for the upload (null: the built-in refusal above).
typedef int (*UploadScript)(int connection, const char* file, const char* remoteName, int32_t progressBlocks,
                            int32_t blockSize, XfCallback callback, int32_t userData);
void xfScriptUpload(UploadScript script);
