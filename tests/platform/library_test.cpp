// Libraries loaded at run time, and keeping them loaded to the end.
#include "platform/os/pf_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool loaded(const char* path) {
  void* h = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

int value(void* library) {
  auto f = (int (*)())pfLibrarySymbol(library, "tvModuleValue");
  return f ? f() : -1;
}

TEST(PfLibrary, OpensLibrariesAndFindsTheirSymbols) {
  void* lib = pfLibraryOpen(TV_MODULE_A);
  ASSERT_NE(lib, nullptr) << dlerror();
  EXPECT_EQ(value(lib), 1);
  EXPECT_EQ(pfLibrarySymbol(lib, "noSuchSymbol"), nullptr);
  EXPECT_EQ(pfLibrarySymbol(nullptr, "tvModuleValue"), nullptr);
  EXPECT_EQ(pfLibraryOpen(nullptr), nullptr);
  EXPECT_EQ(pfLibraryOpen("no/such/library.so"), nullptr);
  dlclose(lib);
}

TEST(PfLibrary, KeptLibrariesStayLoadedAfterTheirLastClose) {
  // Without keeping, the last close unloads the library...
  void* plain = pfLibraryOpen(TV_MODULE_A);
  ASSERT_NE(plain, nullptr) << dlerror();
  dlclose(plain);
  EXPECT_FALSE(loaded(TV_MODULE_A));
  // ...once kept, it stays, with its code and data in place.
  void* kept = pfLibraryOpen(TV_MODULE_B);
  ASSERT_NE(kept, nullptr) << dlerror();
  EXPECT_GT(pfKeepLoadedLibraries(), 1);  // the C and C++ libraries too
  dlclose(kept);
  EXPECT_TRUE(loaded(TV_MODULE_B));
  void* again = dlopen(TV_MODULE_B, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(value(again), 2);
  dlclose(again);
  EXPECT_FALSE(loaded(TV_MODULE_A)) << "a library closed before is not brought back";
}

}  // namespace
