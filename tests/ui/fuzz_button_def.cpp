// Button definition strings and skin bitmaps come from a library file.
#include "ui/skin.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text((const char*)data, size);
  ButtonSkin skin{};
  char error[SK_ERROR_TEXT];
  skParseButtonText(text.c_str(), &skin, error);
  if (strlen(error) >= SK_ERROR_TEXT) __builtin_trap();
  skBitmapValid(data, (uint32_t)size);
  return 0;
}
