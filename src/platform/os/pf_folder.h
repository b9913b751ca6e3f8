// The names of a folder's plain files that end in a suffix (compared without
// regard to case), in byte order.
#pragma once

// Calls each(name, context) for every match; the number of matches, or -1
// when the folder cannot be read.
int pfListFiles(const char* folder, const char* suffix, void (*each)(const char* name, void* context),
                void* context);
