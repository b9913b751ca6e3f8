// Shared between the archive container's read side, its loose-file writers
// and its commit; not for use outside the container.
#pragma once
#include "core/pack.h"

// The first of the archive's entries whose name equals name on 12 characters.
PackEntry* pkLookup(PackFile* archive, const char* name);
// Opens the archive file for reading when it is not open and notes its size: 1 / 0.
int pkOpenForReading(PackFile* archive);
void pkCloseFile(PackFile* archive);
// The size of an open file, which is left positioned at its start; -1 on failure.
int64_t pkFileSize(FILE* file);

// The entry's name as a terminated text in out (13 bytes) when it can name a
// loose file in the current folder: 1, or 0 for an empty name, a name with a
// folder separator, "." or "..".
int pkLooseName(const PackEntry* entry, char* out);

// Mode 1 of pkFindMember: the entry (added when new) with its loose file open
// for writing in its writer slot, or null.
PackEntry* pkBeginRewrite(PackFile* archive, const char* name);
// The open loose file of the entry's writer slot, or null.
FILE* pkWriterFile(const PackEntry* entry);
// Closes the entry's loose file and frees its writer slot: 0, or -1 when the
// close failed or nothing was open.
int pkEndRewrite(PackEntry* entry);
// Closes every loose file still open for the archive's entries: 0, or -1.
int pkEndRewritesOf(PackFile* archive);

// Writes the directory dir big-endian to the start of the file at path: 1 / 0.
int pkWriteDirectoryTo(const PackDirectory* dir, int create, const char* path);
// Moves every changed member's loose file into the archive: 1 / 0.
int pkCommit(PackFile* archive);
