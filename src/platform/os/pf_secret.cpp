#include "platform/os/pf_secret.h"

#include "platform/os/pf_file.h"
#include "platform/os/pf_library.h"
#include "platform/os/pf_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

// libsodium is loaded when a secret is first sealed or opened, so a program
// that never does so (the front end on most starts) does not hold it.
namespace {

struct Sodium {
  decltype(&sodium_init) init;
  decltype(&crypto_secretbox_keygen) keygen;
  decltype(&randombytes_buf) random;
  decltype(&crypto_secretbox_easy) seal;
  decltype(&crypto_secretbox_open_easy) open;
  decltype(&sodium_bin2hex) toHex;
  decltype(&sodium_hex2bin) fromHex;
};

Sodium loadSodium() {
  void* so = pfLibraryOpen(TV_SODIUM_LIBRARY);
  Sodium s = {(decltype(&sodium_init))pfLibrarySymbol(so, "sodium_init"),
              (decltype(&crypto_secretbox_keygen))pfLibrarySymbol(so, "crypto_secretbox_keygen"),
              (decltype(&randombytes_buf))pfLibrarySymbol(so, "randombytes_buf"),
              (decltype(&crypto_secretbox_easy))pfLibrarySymbol(so, "crypto_secretbox_easy"),
              (decltype(&crypto_secretbox_open_easy))pfLibrarySymbol(so, "crypto_secretbox_open_easy"),
              (decltype(&sodium_bin2hex))pfLibrarySymbol(so, "sodium_bin2hex"),
              (decltype(&sodium_hex2bin))pfLibrarySymbol(so, "sodium_hex2bin")};
  if (!s.init || !s.keygen || !s.random || !s.seal || !s.open || !s.toHex || !s.fromHex || s.init() < 0)
    return Sodium{};
  return s;
}

// The library, ready (loaded and initialised once), or null when it cannot
// be loaded: no secret can then be sealed or opened.
const Sodium* sodium() {
  static const Sodium loaded = loadSodium();
  return loaded.init ? &loaded : nullptr;
}

}  // namespace

static char gKeyFile[512];

void pfSetSecretKeyFile(const char* path) {
  if (path) snprintf(gKeyFile, sizeof gKeyFile, "%s", path);
  else gKeyFile[0] = 0;
}

static int keyFilePath(char* out, int size) {
  if (gKeyFile[0]) return snprintf(out, (size_t)size, "%s", gKeyFile) < size ? 0 : -1;
  char folder[400];
  if (pfUserConfigFolder(folder, sizeof folder) != 0) return -1;
  return snprintf(out, (size_t)size, "%s/secret.key", folder) < size ? 0 : -1;
}

static int readAll(int fd, unsigned char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, buf + got, n - got);
    if (r <= 0) return -1;
    got += (size_t)r;
  }
  return 0;
}

enum { KEY_READ = 0, KEY_NONE = 1, KEY_UNUSABLE = -1 };

// Reads the key file at path without waiting on what is not a regular file
// and without following a link: KEY_READ with the key, KEY_NONE when there
// is no key (no file, or an empty one: a key whose making was cut short),
// KEY_UNUSABLE when the file cannot serve as the key (another kind of entry,
// another user's, shorter than a key).
static int readKey(const char* path, unsigned char key[crypto_secretbox_KEYBYTES]) {
  if (pfIsMemoryFile(path) || pfMemoryFolderOnly()) {  // fuzz targets
    FILE* f = pfOpenExact(path, "rb");
    size_t n = f ? fread(key, 1, crypto_secretbox_KEYBYTES, f) : 0;
    if (f) fclose(f);
    return n == crypto_secretbox_KEYBYTES ? KEY_READ : n == 0 ? KEY_NONE : KEY_UNUSABLE;
  }
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? KEY_NONE : KEY_UNUSABLE;
  struct stat st;
  int result = KEY_UNUSABLE;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
    if (st.st_size == 0) {
      result = KEY_NONE;
    } else if (readAll(fd, key, crypto_secretbox_KEYBYTES) == 0) {
      result = KEY_READ;
      if (st.st_mode & 077) fchmod(fd, 0600);
    }
  }
  close(fd);
  return result;
}

// Makes a new key file (owner-only): the key is written whole beside it and
// linked in under the key's name only where no key is, so that no key file is
// ever seen half made. An empty file there (left when an earlier making was
// cut short) is removed first. KEY_READ with the key in use (another
// program's, when it made one at the same moment), else KEY_UNUSABLE.
static int makeKey(const Sodium* na, const char* path, unsigned char key[crypto_secretbox_KEYBYTES]) {
  struct stat st;
  if (pfMemoryFolderOnly()) pfRemoveFile(path);  // an empty one, or none: made only when there is no key
  else if (lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && st.st_uid == geteuid()) unlink(path);
  PfReplace replace;
  if (pfBeginReplace(&replace, path) != 0) return KEY_UNUSABLE;
  na->keygen(key);
  if ((replace.folder >= 0 && fchmod(fileno(replace.file), 0600) != 0) || fwrite(key, 1, crypto_secretbox_KEYBYTES, replace.file) != crypto_secretbox_KEYBYTES) {
    pfAbortReplace(&replace);
    return KEY_UNUSABLE;
  }
  int made = pfEndCreate(&replace);
  if (made == 0) return KEY_READ;
  return made == -2 ? readKey(path, key) : KEY_UNUSABLE;
}

// Loads the user's key, making a new one when there is none and create is set.
static int loadKey(const Sodium* na, unsigned char key[crypto_secretbox_KEYBYTES], bool create) {
  char path[512];
  if (keyFilePath(path, sizeof path) != 0) return -1;
  int found = readKey(path, key);
  if (found == KEY_NONE && create) found = makeKey(na, path, key);
  return found == KEY_READ ? 0 : -1;
}

int pfProtectText(const char* plain, char* out, int outSize) {
  const Sodium* na = sodium();
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!na || loadKey(na, key, true) != 0) return -1;
  size_t len = strlen(plain);
  size_t sealed = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + len;
  if (outSize < 0 || (size_t)outSize < sealed * 2 + 1) {
    explicit_bzero(key, sizeof key);
    return -1;
  }
  unsigned char buf[crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + 512];
  if (len > 512) {
    explicit_bzero(key, sizeof key);
    return -1;
  }
  na->random(buf, crypto_secretbox_NONCEBYTES);
  na->seal(buf + crypto_secretbox_NONCEBYTES, (const unsigned char*)plain, len, buf, key);
  explicit_bzero(key, sizeof key);
  na->toHex(out, (size_t)outSize, buf, sealed);
  return 0;
}

int pfUnprotectText(const char* hex, char* out, int outSize) {
  unsigned char buf[crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + 512];
  size_t n = 0;
  size_t hexLen = strlen(hex);
  if (hexLen % 2 != 0 || hexLen / 2 > sizeof buf) return -1;
  const char* end = nullptr;
  const Sodium* na = sodium();
  if (!na || na->fromHex(buf, sizeof buf, hex, hexLen, nullptr, &n, &end) != 0 ||
      end != hex + hexLen)
    return -1;
  if (n < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return -1;
  size_t len = n - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
  if (outSize < 0 || len + 1 > (size_t)outSize) return -1;
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (loadKey(na, key, false) != 0) return -1;
  int r = na->open((unsigned char*)out, buf + crypto_secretbox_NONCEBYTES,
                                     n - crypto_secretbox_NONCEBYTES, buf, key);
  explicit_bzero(key, sizeof key);
  if (r != 0) return -1;
  out[len] = 0;
  return 0;
}
