// The password key file and a sealed password (the login file's line) as
// any bytes: opening the line never writes past the answer and gives whole
// text, and with a key of full length a password sealed afterwards opens
// again to itself. The first byte is the key file's length (0 to 63: empty,
// short, whole, longer); the key follows, then the sealed line. The key file
// lies in the memory folder; nothing is written to the disk (no key is made:
// with a key file shorter than a key, nothing is sealed).
#include "platform/os/pf_path.h"
#include "platform/os/pf_secret.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kKeyFile[] = "fuzz-secret.key";
enum { KEY_BYTES = 32, ANSWER = 256 };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (pfSetSecretKeyFile(kKeyFile), true);
  (void)ready;
  if (size == 0) return 0;
  size_t keyLength = data[0] & 63;
  if (keyLength > size - 1) keyLength = size - 1;
  if (pfPutMemoryFile(kKeyFile, data + 1, keyLength) != 0) abort();
  const std::string line((const char*)data + 1 + keyLength, size - 1 - keyLength);  // cut at a zero, as read
  char answer[ANSWER + 1];
  answer[ANSWER] = '\x5A';
  if (pfUnprotectText(line.c_str(), answer, ANSWER) == 0 && strnlen(answer, ANSWER) == ANSWER) abort();
  if (answer[ANSWER] != '\x5A') abort();
  if (keyLength >= KEY_BYTES) {
    const std::string password = line.substr(0, 64).c_str();
    char sealed[512], back[ANSWER];
    if (pfProtectText(password.c_str(), sealed, sizeof sealed) != 0) abort();
    if (pfUnprotectText(sealed, back, sizeof back) != 0 || password != back) abort();
  }
  pfRemoveMemoryFile(kKeyFile);
  return 0;
}
