#include "platform/os/pf_secret.h"

#include "platform/os/pf_file.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Loads the user's key, making a new one (owner-only file) when there is none.
static int loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create) {
  if (sodium_init() < 0) return -1;
  char path[512];
  if (keyFilePath(path, sizeof path) != 0) return -1;
  int fd = open(path, O_RDONLY | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat st;
    int ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
             readAll(fd, key, crypto_secretbox_KEYBYTES) == 0;
    if (ok && (st.st_mode & 077)) fchmod(fd, 0600);
    close(fd);
    return ok ? 0 : -1;
  }
  if (!create) return -1;
  fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  crypto_secretbox_keygen(key);
  bool ok = write(fd, key, crypto_secretbox_KEYBYTES) == (ssize_t)crypto_secretbox_KEYBYTES &&
            fsync(fd) == 0;
  close(fd);
  if (!ok) unlink(path);
  return ok ? 0 : -1;
}

int pfProtectText(const char* plain, char* out, int outSize) {
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (loadKey(key, true) != 0) return -1;
  size_t len = strlen(plain);
  size_t sealed = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + len;
  if (outSize < 0 || (size_t)outSize < sealed * 2 + 1) {
    sodium_memzero(key, sizeof key);
    return -1;
  }
  unsigned char buf[crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + 512];
  if (len > 512) {
    sodium_memzero(key, sizeof key);
    return -1;
  }
  randombytes_buf(buf, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(buf + crypto_secretbox_NONCEBYTES, (const unsigned char*)plain, len, buf, key);
  sodium_memzero(key, sizeof key);
  sodium_bin2hex(out, (size_t)outSize, buf, sealed);
  return 0;
}

int pfUnprotectText(const char* hex, char* out, int outSize) {
  unsigned char buf[crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + 512];
  size_t n = 0;
  size_t hexLen = strlen(hex);
  if (hexLen % 2 != 0 || hexLen / 2 > sizeof buf) return -1;
  const char* end = nullptr;
  if (sodium_init() < 0 || sodium_hex2bin(buf, sizeof buf, hex, hexLen, nullptr, &n, &end) != 0 ||
      end != hex + hexLen)
    return -1;
  if (n < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return -1;
  size_t len = n - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
  if (outSize < 0 || len + 1 > (size_t)outSize) return -1;
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (loadKey(key, false) != 0) return -1;
  int r = crypto_secretbox_open_easy((unsigned char*)out, buf + crypto_secretbox_NONCEBYTES,
                                     n - crypto_secretbox_NONCEBYTES, buf, key);
  sodium_memzero(key, sizeof key);
  if (r != 0) return -1;
  out[len] = 0;
  return 0;
}
