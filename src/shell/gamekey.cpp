// The game's registry key, which the online service reads to find the client.
#include "platform/res/pf_registry.h"
#include "shell/program.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Opens the game's key for the current user and creates it when opening fails. A new key gets the
// version and the default paths; a key already there gets the version again, and its paths are
// replaced where they differ from the running program's. The result is -1 only when the key can be
// neither opened nor created.
const char kDefaultExe[] = "c:\\Ostrel Online\\Talvenor\\talvenor.exe";
const char kDefaultPath[] = "c:\\Ostrel Online\\Talvenor\\";

// Cuts to size - 1 characters and terminates, so size must be at least 1: with size 4, "ABCDE"
// gives "abc".
void lowerCopy(char* out, const char* text, size_t size) {
  size_t i = 0;
  for (; text[i] && i + 1 < size; i++) out[i] = (char)tolower((unsigned char)text[i]);
  out[i] = 0;
}

void writeText(PfKey key, const char* name, const char* text) {
  // The length counts the terminator: "abc" is stored as 4 bytes.
  pfRegSetValue(key, name, REG_SZ, text, (uint32_t)strlen(text) + 1);
}

// Writes the lower-cased text unless the stored value is the same text
// without regard to case.
void refreshText(PfKey key, const char* name, const char* actual) {
  char lower[256];
  lowerCopy(lower, actual, sizeof lower);
  // One zeroed byte more than the query is offered, so text stored without a terminator still
  // ends.
  char stored[257] = {};
  uint32_t type = 0, size = 256;
  if (pfRegQueryValue(key, name, &type, stored, &size) != PF_REG_OK) {
    writeText(key, name, lower);
    return;
  }
  char storedLower[257];
  lowerCopy(storedLower, stored, sizeof storedLower);
  // Matching text of another type is rewritten too, as REG_SZ.
  if (strcmp(storedLower, lower) != 0 || type != REG_SZ) writeText(key, name, lower);
}

}  // namespace

const char kGameId[] = "5a55cf10-b841-11ce-9210-00aa006c4800";

int wsRefreshGameKey() {
  char subKey[128];
  snprintf(subKey, sizeof subKey, "Software\\O-Strel\\OSOnline\\%s", kGameId);
  const uint32_t version = WS_CLIENT_VERSION;
  PfKey key;
  if (pfRegOpenKey(HKEY_CURRENT_USER, subKey, &key) != PF_REG_OK) {
    if (pfRegCreateKey(HKEY_CURRENT_USER, subKey, &key, nullptr) != PF_REG_OK) return -1;
    pfRegSetValue(key, "version", REG_DWORD, &version, 4);
    writeText(key, "exe", kDefaultExe);
    writeText(key, "path", kDefaultPath);
    pfRegCloseKey(key);
    return 0;
  }
  pfRegSetValue(key, "version", REG_DWORD, &version, 4);
  refreshText(key, "exe", gProgramPath);
  refreshText(key, "path", gProgramFolder);
  pfRegCloseKey(key);
  return 0;
}
