// login.cfg: the user name and, when the player chose to save it, the
// password, which is kept on disk only in protected form.
#include "core/config.h"

#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "platform/os/pf_secret.h"
#include "core/config_io.h"
#include "core/log.h"

#include <cstring>

const char kCfLoginKeyText[] =
    "The password cannot be saved because the key that protects it cannot be used; the saved login stays as it "
    "was.";

// Room for the protected form of the longest password, as hexadecimal text.
enum { PROTECTED_SIZE = 1024 };

// True for text of the protected form's shape (lower-case hexadecimal at
// least as long as the sealed form's overhead), which is never taken as a
// clear password even when it cannot be opened, e.g. after the key was lost.
static bool looksProtected(const char* text) {
  size_t n = strlen(text);
  if (n < 80 || n % 2 != 0) return false;
  for (size_t i = 0; i < n; i++)
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f'))) return false;
  return true;
}

int cfReadLogin(LoginConfig* out) {
  memset(out, 0, sizeof *out);
  FILE* file = cfOpen("login.cfg", "rb");
  if (!file) return 0;
  char line[PROTECTED_SIZE];
  cfReadLine(file, out->userName, sizeof out->userName);
  if (cfReadLine(file, line, sizeof line) && pfUnprotectText(line, out->password, sizeof out->password) != 0) {
    // A password saved in clear by an older version is taken as it stands;
    // cfSealOldLogin protects it when the program starts.
    if (looksProtected(line)) out->password[0] = 0;
    else snprintf(out->password, sizeof out->password, "%.255s", line);
  }
  fclose(file);
  return 0;
}

int cfWriteLogin(const LoginConfig* in) {
  char password[sizeof in->password];
  char sealed[PROTECTED_SIZE] = "";
  snprintf(password, sizeof password, "%.*s", (int)sizeof password - 1, in->password);
  if (password[0] && pfProtectText(password, sealed, sizeof sealed) != 0) {
    // Saving now would erase the password kept so far: the old file stays.
    lgPrintf(LG_ERROR, "%s", kCfLoginKeyText);
    return -2;
  }
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "login.cfg") != 0) return -1;
  cfPutText(writer.file, in->userName, sizeof in->userName);
  cfPutText(writer.file, sealed, sizeof sealed);
  return cfEndWrite(&writer) == 0 ? 0 : -1;
}

// Seals a clear password line of the login file at path in place, or drops
// it when the key cannot be used. 1 when the file was rewritten.
static int sealFile(const char* path) {
  if (pfPathKind(path) != PF_PATH_FILE) return 0;
  FILE* file = pfOpenExact(path, "rb");
  if (!file) return 0;
  char user[CF_LINE_SIZE], line[PROTECTED_SIZE], clear[CF_LINE_SIZE];
  user[0] = line[0] = 0;
  cfReadLine(file, user, sizeof user);
  cfReadLine(file, line, sizeof line);
  fclose(file);
  if (!line[0] || looksProtected(line) || pfUnprotectText(line, clear, sizeof clear) == 0) return 0;
  line[sizeof(LoginConfig::password) - 1] = 0;  // as much as cfReadLogin takes
  char sealed[PROTECTED_SIZE] = "";
  if (pfProtectText(line, sealed, sizeof sealed) != 0) {
    sealed[0] = 0;
    lgPrintf(LG_ERROR, "The password kept in clear in %s was removed: the key that would protect it cannot be used",
             path);
  }
  CfWriter writer;
  if (cfBeginWrite(&writer, path) != 0) return 0;
  cfPutText(writer.file, user, sizeof user);
  cfPutText(writer.file, sealed, sizeof sealed);
  return cfEndWrite(&writer) == 0 ? 1 : 0;
}

int cfSealOldLogin() {
  // An old file in the program's folder moves to the settings folder first.
  FILE* file = cfOpen("login.cfg", "rb");
  if (file) fclose(file);
  char path[CF_PATH_SIZE];
  int sealed = 0;
  if (cfSettingsPath(path, sizeof path, "login.cfg") == 0) sealed += sealFile(path);
  // One that could not move (a newer file was there) is sealed where it is.
  sealed += sealFile("login.cfg");
  return sealed;
}
