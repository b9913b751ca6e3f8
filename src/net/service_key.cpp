/*
 * Reads one text value from a fixed key under the current user, opening and closing the key within
 * the call.
 */
#include "net/service_key.h"

#include "platform/res/pf_registry.h"

static const char kServiceKey[] = "Software\\O-Strel\\OSOnline\\00178260-23E5-11d3-9D0D-00104B6FA679";

int lsServiceValue(const char* name, char* out, int32_t size) {
  if (size <= 0) return -1;
  PfKey key;
  if (pfRegOpenKey(HKEY_CURRENT_USER, kServiceKey, &key) != PF_REG_OK) return -1;
  uint32_t type = 0, got = (uint32_t)size;
  int result = pfRegQueryValue(key, name, &type, out, &got);
  pfRegCloseKey(key);
  if (result != PF_REG_OK || type != REG_SZ) return -1;
  // The last byte is forced to zero, so the text ends inside out.
  out[size - 1] = 0;
  return 0;
}
