// login.cfg: the user name and, when the player chose to save it, the
// password, which is kept on disk only in protected form.
#include "core/config.h"

#include "platform/os/pf_secret.h"
#include "core/config_io.h"

#include <cstring>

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
    // the next save protects it.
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
  int result = 0;
  if (password[0] && pfProtectText(password, sealed, sizeof sealed) != 0) {
    sealed[0] = 0;
    result = -2;
  }
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "login.cfg") != 0) return -1;
  cfPutText(writer.file, in->userName, sizeof in->userName);
  cfPutText(writer.file, sealed, sizeof sealed);
  return cfEndWrite(&writer) == 0 ? result : -1;
}
