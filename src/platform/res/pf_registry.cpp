#include "platform/res/pf_registry.h"

#include "platform/pf_text.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_process.h"
#include "platform/res/pf_regtree.h"
#include "platform/os/pf_path.h"

#include <cstdio>
#include <cstring>

PfRegKeyNode gPfRegKeys[PF_REG_MAX_KEYS];
PfRegValueNode gPfRegValues[PF_REG_MAX_VALUES];

namespace {

enum { MAX_FILE_BYTES = 4 << 20, PATH_SIZE = 512 };

const char* const kRootNames[PF_REG_ROOTS] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

char gFile[PATH_SIZE];  // empty: the default file
int gLoaded = 0;
// The file is there but could not be read as a registry: it is not
// overwritten, and every change fails.
int gReadOnly = 0;
int32_t gOpen[PF_REG_MAX_OPEN];  // key node of each open handle, -1 while free

int defaultFile(char* out, int size) {
  char folder[PATH_SIZE];
  if (pfUserConfigFolder(folder, sizeof folder) != 0) return -1;
  int n = snprintf(out, (size_t)size, "%s/registry", folder);
  return n > 0 && n < size ? 0 : -1;
}

int filePath(char* out, int size) {
  if (gFile[0]) {
    snprintf(out, (size_t)size, "%s", gFile);
    return 0;
  }
  return defaultFile(out, size);
}

void load() {
  if (gLoaded) return;
  gLoaded = 1;
  gReadOnly = 0;
  pfRegTreeClear();
  for (int32_t& o : gOpen) o = -1;
  char path[PATH_SIZE];
  if (filePath(path, sizeof path) != 0 || (!pfIsMemoryFile(path) && pfPathKind(path) == PF_PATH_NONE)) return;
  FILE* f = pfOpenExact(path, "rb");
  static char text[MAX_FILE_BYTES + 1];
  size_t n = f ? fread(text, 1, sizeof text, f) : 0;
  int unreadable = !f || ferror(f);
  if (f) fclose(f);
  const char* why = unreadable ? "cannot be read" : n > MAX_FILE_BYTES ? "is too large" : nullptr;
  if (!why && pfRegParse(text, n, path) >= 0) return;
  gReadOnly = 1;
  pfRegTreeClear();
  char line[PATH_SIZE + 96];
  snprintf(line, sizeof line, "registry: %s %s; it is left as it is and no setting is saved\n", path,
           why ? why : "is not a registry file");
  pfDebugOutput(line);
}

int save() {
  char path[PATH_SIZE];
  PfReplace replace;
  if (gReadOnly || filePath(path, sizeof path) != 0 || pfBeginReplace(&replace, path) != 0) return PF_REG_IO;
  if (pfRegWrite(replace.file) != 0) {
    pfAbortReplace(&replace);
    return PF_REG_IO;
  }
  return pfEndReplace(&replace) == 0 ? PF_REG_OK : PF_REG_IO;
}

// The key node of a handle, or -1.
int nodeOf(PfKey key) {
  load();
  if (key >= HKEY_CLASSES_ROOT && key < HKEY_CLASSES_ROOT + (uint32_t)PF_REG_ROOTS) return (int)(key - HKEY_CLASSES_ROOT);
  if (key == 0 || key > PF_REG_MAX_OPEN) return -1;
  return gOpen[key - 1];
}

int newHandle(int node, PfKey* out) {
  for (int i = 0; i < PF_REG_MAX_OPEN; i++)
    if (gOpen[i] < 0) {
      gOpen[i] = node;
      *out = (PfKey)(i + 1);
      return PF_REG_OK;
    }
  return PF_REG_FULL;
}

// Walks (and with create, makes) the path below node: the key node, or a
// PF_REG_ error.
int walk(int node, const char* path, int create, int* created) {
  if (created) *created = 0;
  const char* p = path ? path : "";
  while (*p) {
    const char* end = strchr(p, '\\');
    size_t len = end ? (size_t)(end - p) : strlen(p);
    if (len >= PF_REG_MAX_NAME) return PF_REG_BAD_ARG;
    if (len > 0) {
      char name[PF_REG_MAX_NAME];
      memcpy(name, p, len);
      name[len] = 0;
      int child = pfRegFindChild(node, name);
      if (child < 0) {
        if (!create) return PF_REG_NO_KEY;
        child = pfRegAddChild(node, name);
        if (child < 0) return PF_REG_FULL;
        if (created) *created = 1;
      }
      node = child;
    }
    p += len;
    if (*p) p++;
  }
  return node;
}

int validName(const char* name) { return !name || strlen(name) < PF_REG_MAX_NAME; }

}  // namespace

// Nodes at and above these were never taken since the tree was last cleared
// whole, so a clear leaves them as they are (the tables are 640 KB). Value
// nodes start as never taken: zero is a free node, so the first clear does
// not touch the table's pages.
static int sKeysTaken = PF_REG_MAX_KEYS, sValuesTaken = 0;

void pfRegTreeClear() {
  // A node is free by its empty name (keys) or its flag (values); its other
  // bytes are written whole when it is taken again, and a value's data is
  // read only up to its size.
  for (int i = 0; i < sKeysTaken; i++) {
    PfRegKeyNode& k = gPfRegKeys[i];
    k.name[0] = 0;
    k.parent = k.firstChild = k.nextSibling = k.firstValue = -1;
    if (i < PF_REG_ROOTS) strcpy(k.name, kRootNames[i]);
  }
  for (int i = 0; i < sValuesTaken; i++) {
    PfRegValueNode& v = gPfRegValues[i];
    v.name[0] = 0;
    v.used = 0;
    v.type = v.size = 0;
    v.next = -1;
  }
  sKeysTaken = PF_REG_ROOTS;
  sValuesTaken = 0;
}

int pfRegFindChild(int key, const char* name) {
  for (int c = gPfRegKeys[key].firstChild; c >= 0; c = gPfRegKeys[c].nextSibling)
    if (pfCaseCompare(gPfRegKeys[c].name, name) == 0) return c;
  return -1;
}

int pfRegAddChild(int key, const char* name) {
  if (!name[0] || strlen(name) >= PF_REG_MAX_NAME || strchr(name, '\\')) return -1;
  for (int i = PF_REG_ROOTS; i < PF_REG_MAX_KEYS; i++) {
    PfRegKeyNode& k = gPfRegKeys[i];
    if (k.name[0]) continue;
    if (i >= sKeysTaken) sKeysTaken = i + 1;
    strcpy(k.name, name);
    k.parent = key;
    k.firstChild = k.firstValue = -1;
    k.nextSibling = -1;
    // Children keep the order they were made in.
    int* link = &gPfRegKeys[key].firstChild;
    while (*link >= 0) link = &gPfRegKeys[*link].nextSibling;
    *link = i;
    return i;
  }
  return -1;
}

int pfRegFindValue(int key, const char* name) {
  const char* n = name ? name : "";
  for (int v = gPfRegKeys[key].firstValue; v >= 0; v = gPfRegValues[v].next)
    if (pfCaseCompare(gPfRegValues[v].name, n) == 0) return v;
  return -1;
}

int pfRegPutValue(int key, const char* name, uint32_t type, const void* data, uint32_t size) {
  const char* n = name ? name : "";
  if (strlen(n) >= PF_REG_MAX_NAME || size > PF_REG_MAX_DATA) return -1;
  int v = pfRegFindValue(key, n);
  if (v < 0) {
    for (int i = 0; i < PF_REG_MAX_VALUES && v < 0; i++)
      if (!gPfRegValues[i].used) v = i;
    if (v < 0) return -1;
    if (v >= sValuesTaken) sValuesTaken = v + 1;
    PfRegValueNode& node = gPfRegValues[v];
    node.used = 1;
    strcpy(node.name, n);
    node.next = -1;
    int* link = &gPfRegKeys[key].firstValue;
    while (*link >= 0) link = &gPfRegValues[*link].next;
    *link = v;
  }
  PfRegValueNode& node = gPfRegValues[v];
  node.type = type;
  node.size = size;
  memcpy(node.data, data, size);
  return v;
}

void pfRegSetFile(const char* path) {
  snprintf(gFile, sizeof gFile, "%s", path ? path : "");
  gLoaded = 0;
}

int pfRegOpenKey(PfKey parent, const char* subKey, PfKey* out) {
  int node = nodeOf(parent);
  if (node < 0 || !out) return PF_REG_BAD_ARG;
  node = walk(node, subKey, 0, nullptr);
  if (node < 0) return node;
  return newHandle(node, out);
}

int pfRegCreateKey(PfKey parent, const char* subKey, PfKey* out, int* created) {
  int node = nodeOf(parent);
  if (node < 0 || !out) return PF_REG_BAD_ARG;
  int made = 0;
  node = walk(node, subKey, 1, &made);
  if (created) *created = made;
  if (node < 0) return node;
  if (made) {
    int r = save();
    if (r != PF_REG_OK) return r;
  }
  return newHandle(node, out);
}

int pfRegCloseKey(PfKey key) {
  if (nodeOf(key) < 0) return PF_REG_BAD_ARG;
  if (key <= PF_REG_MAX_OPEN) gOpen[key - 1] = -1;
  return PF_REG_OK;
}

int pfRegQueryValue(PfKey key, const char* name, uint32_t* type, void* data, uint32_t* size) {
  int node = nodeOf(key);
  if (node < 0 || !validName(name) || (data && !size)) return PF_REG_BAD_ARG;
  int v = pfRegFindValue(node, name);
  if (v < 0) return PF_REG_NO_VALUE;
  const PfRegValueNode& val = gPfRegValues[v];
  if (type) *type = val.type;
  if (!size) return PF_REG_OK;
  uint32_t room = *size;
  *size = val.size;
  if (!data) return PF_REG_OK;
  if (room < val.size) return PF_REG_MORE_DATA;
  memcpy(data, val.data, val.size);
  return PF_REG_OK;
}

int pfRegSetValue(PfKey key, const char* name, uint32_t type, const void* data, uint32_t size) {
  int node = nodeOf(key);
  if (node < 0 || !validName(name) || (!data && size)) return PF_REG_BAD_ARG;
  uint8_t text[PF_REG_MAX_DATA];
  if (type == REG_SZ) {
    const char* s = (const char*)data;
    uint32_t len = 0;
    while (len < size && s[len]) len++;
    if (len + 1 > PF_REG_MAX_DATA) return PF_REG_BAD_ARG;
    memcpy(text, s, len);
    text[len] = 0;
    data = text;
    size = len + 1;
  } else if (type != REG_DWORD || size != 4) {
    return PF_REG_BAD_ARG;
  }
  // A value set to what it holds changes nothing: the file is not written
  // (and not synced) again, which a start that refreshes its key would
  // otherwise do every time.
  int held = pfRegFindValue(node, name);
  if (held >= 0 && gPfRegValues[held].type == type && gPfRegValues[held].size == size &&
      memcmp(gPfRegValues[held].data, data, size) == 0)
    return PF_REG_OK;
  if (pfRegPutValue(node, name, type, data, size) < 0) return PF_REG_FULL;
  return save();
}
