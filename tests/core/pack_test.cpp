/*
 * Builds small archives byte by byte, runs the archive code on them and checks the files it
 * leaves. An archive is a directory of fixed size followed by the members' data. Changes are first
 * written to loose files named after the members in the current folder, and closing the archive
 * commits them, either in place or by a rebuild through a temporary file. The functions with Main
 * in their names work on one current archive, gPack, which stays current until it is closed, so a
 * test that opens one must close it for the next.
 */
#include "core/alloc.h"
#include "core/fileutil.h"
#include "core/pack.h"
#include "core/pack_internal.h"
#include "support/archive_bytes.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace archive_bytes;
// Where the first member's data starts in an archive without gaps.
const size_t kDir = kDirectorySize;

// A well-formed archive: members in order, without gaps.
std::string archiveOf(const std::vector<std::pair<std::string, std::string>>& members) { return archive(members); }

// Loads a member as text. A null archive means the current one, but the size is asked of gPack by
// name. The block has no terminator, hence the explicit size, and it belongs to the caller, who
// frees it.
std::string loadText(PackFile* archive, const char* name) {
  void* block = pkLoadMember(archive, name);
  if (!block) return "<null>";
  std::string s((const char*)block, pkMemberSize(archive ? archive : gPack, name));
  utFree(block);
  return s;
}

// The data takes 4, 6 and 1 bytes, so in a packed archive it starts at kDir, kDir + 4 and kDir +
// 10. The second name fills the 12-byte field and leaves no room for a terminator.
const std::vector<std::pair<std::string, std::string>> kThree = {{"ALPHA", "aaaa"}, {"TWELVECHARSX", "twelve"}, {"GAMMA", "g"}};

}  // namespace

TEST(PackRead, LoadsMembersOfAHandWrittenArchive) {
  ScratchDir scratch;
  writeFile("a.trn", archiveOf(kThree));
  PackFile* a = pkOpen("a.trn", 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->dir->count, 3u);
  EXPECT_EQ(loadText(a, "ALPHA"), "aaaa");
  EXPECT_EQ(loadText(a, "TWELVECHARSX"), "twelve");
  EXPECT_EQ(loadText(a, "GAMMA"), "g");
  EXPECT_EQ(pkMemberSize(a, "TWELVECHARSX"), 6u);
  EXPECT_EQ(pkMemberSize(a, "MISSING"), 0u);
  EXPECT_EQ(pkHasMember(a, "GAMMA"), 1);
  // A shorter name is no match, since its end is compared too.
  EXPECT_EQ(pkHasMember(a, "GAMM"), 0);
  EXPECT_EQ(pkHasMember(nullptr, "GAMMA"), 0);
  // Names compare on 12 characters: a longer name matches on its first 12.
  EXPECT_EQ(loadText(a, "TWELVECHARSXYZ"), "twelve");
  EXPECT_EQ(pkLoadMember(a, "NOPE"), nullptr);
  EXPECT_EQ(pkClose(a), 1);
}

TEST(PackRead, CurrentArchiveListsTerminatedNamesAndStaysCurrent) {
  ScratchDir scratch;
  writeFile("a.trn", archiveOf(kThree));
  writeFile("b.trn", archiveOf({{"OTHER", "x"}}));
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  // While one archive is current a second is refused, and the name last opened does not change
  // either.
  EXPECT_EQ(pkOpenMain("b.trn", 0), 0);
  EXPECT_STREQ(pkLastOpened(), "a.trn");
  ASSERT_EQ(pkGetMain(), gPack);
  EXPECT_EQ(pkMainHasMember("ALPHA"), 1);
  EXPECT_EQ(pkMainHasMember("OTHER"), 0);
  EXPECT_EQ(pkMainMemberSize("ALPHA"), 4u);
  EXPECT_EQ(loadText(nullptr, "GAMMA"), "g");
  void* block = pkLoadMainMember("ALPHA");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(memcmp(block, "aaaa", 4), 0);
  utFree(block);

  std::vector<std::string> names;
  // The listing keeps its place between calls and follows the directory's order. The names it
  // returns are terminated, even the one that fills its whole field.
  for (const char* n = pkFirstMember(); n; n = pkNextMember()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "TWELVECHARSX", "GAMMA"}));
  pkCloseMain();
  EXPECT_EQ(pkGetMain(), nullptr);
  EXPECT_EQ(pkFirstMember(), nullptr);
  EXPECT_EQ(pkMainHasMember("ALPHA"), 0);
  EXPECT_EQ(pkLoadMainMember("ALPHA"), nullptr);
}

TEST(PackRead, EmptyDirectoryAndEmptyMembersGiveNothing) {
  ScratchDir scratch;
  std::string b = directory(0);
  setEntry(b, 0, "GHOST", (uint32_t)kDir, 1);  // beyond the count: not a member
  b += "x";
  writeFile("empty.trn", b);
  PackFile* a = pkOpen("empty.trn", 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pkHasMember(a, "GHOST"), 0);
  EXPECT_EQ(pkHasMember(a, ""), 0);
  EXPECT_EQ(pkClose(a), 1);

  writeFile("zero.trn", archiveOf({{"NIL", ""}, {"ONE", "1"}}));
  a = pkOpen("zero.trn", 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pkHasMember(a, "NIL"), 1);
  // An empty member exists but loads as null, just like a missing one; only pkHasMember tells them
  // apart.
  EXPECT_EQ(pkLoadMember(a, "NIL"), nullptr);
  EXPECT_EQ(loadText(a, "ONE"), "1");
  EXPECT_EQ(pkClose(a), 1);
}

// The directory is judged on opening: it must be there in full and count at most 600 members. A
// refused file must not become the current archive.
TEST(PackRead, RefusesDamagedDirectories) {
  ScratchDir scratch;
  std::string tooMany = directory(601);
  std::string huge = directory(0xFFFFFFFFu);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"shorter than the directory", directory(0).substr(0, kDir - 1)},
      {"count above 600", tooMany},
      {"count of 2^32 - 1", huge},
  };
  for (const Case& c : cases) {
    writeFile("bad.trn", c.bytes);
    EXPECT_EQ(pkOpen("bad.trn", 0), nullptr) << c.what;
    // Permission to create an archive does not extend to replacing a damaged one.
    EXPECT_EQ(pkOpen("bad.trn", 1), nullptr) << c.what;
    EXPECT_EQ(readFile("bad.trn"), c.bytes) << c.what << ": a refused archive is left as it is";
    EXPECT_EQ(pkOpenMain("bad.trn", 0), 0) << c.what;
    EXPECT_EQ(pkGetMain(), nullptr);
  }
  EXPECT_EQ(pkOpen("missing.trn", 0), nullptr);
  EXPECT_EQ(utFileExists("missing.trn"), 0);
}

TEST(PackRead, OnlyARegularFileIsAnArchive) {
  ScratchDir scratch;
  std::filesystem::create_directory("folder.trn");
  // Opening a pipe that nobody writes to can block for good, so this test would hang if the kind
  // of file were not looked at without waiting.
  ASSERT_EQ(mkfifo("pipe.trn", 0600), 0);
  for (const char* name : {"folder.trn", "pipe.trn", "/dev/zero"}) {
    EXPECT_EQ(pkOpen(name, 0), nullptr) << name;
    EXPECT_EQ(pkOpenMain(name, 0), 0) << name;
  }
}

TEST(PackRead, MembersOutsideTheFileAreRefusedWhenLoaded) {
  ScratchDir scratch;
  // Three bytes of data follow the directory. GOOD covers them exactly and PASTEND ends one byte
  // too late. WRAPS has 0xFFFFFFF0 + 0x20, which is 0x10 in 32 bits and would look like a place
  // inside the file if the sum were not taken wider.
  std::string b = directory(5);
  setEntry(b, 0, "GOOD", (uint32_t)kDir, 3);
  setEntry(b, 1, "PASTEND", (uint32_t)kDir + 1, 3);
  setEntry(b, 2, "FAROFF", 0x7FFFFFF0u, 4);
  setEntry(b, 3, "WRAPS", 0xFFFFFFF0u, 0x20);
  setEntry(b, 4, "HUGE", (uint32_t)kDir, 0xFFFFFFFFu);
  b += "abc";
  writeFile("d.trn", b);
  PackFile* a = pkOpen("d.trn", 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(loadText(a, "GOOD"), "abc");
  // A bad range does not stop the archive from opening or the member from being listed. Just its
  // loading fails, and other members can still be loaded afterwards.
  for (const char* name : {"PASTEND", "FAROFF", "WRAPS", "HUGE"}) {
    EXPECT_EQ(pkHasMember(a, name), 1) << name;
    EXPECT_EQ(pkLoadMember(a, name), nullptr) << name;
  }
  EXPECT_EQ(loadText(a, "GOOD"), "abc");
  EXPECT_EQ(pkClose(a), 1);
}

TEST(PackOpen, CreatesAnEmptyArchiveOnlyWhenAsked) {
  ScratchDir scratch;
  EXPECT_EQ(pkOpen("new.trn", 0), nullptr);
  PackFile* a = pkOpen("new.trn", 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pkClose(a), 1);
  // A new archive without members is a directory and nothing more.
  EXPECT_EQ(readFile("new.trn"), directory(0));
}

TEST(PackOpen, KeepsTheLast47CharactersOfAPathAsLastOpened) {
  ScratchDir scratch;
  // 60 characters are more than the name buffer keeps, but the file itself must still be opened by
  // its full path.
  std::string name(60, 'n');
  writeFile(name.c_str(), directory(0));
  PackFile* a = pkOpen(name.c_str(), 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::string(pkLastOpened()), name.substr(0, 47));
  EXPECT_EQ(pkClose(a), 1);
  // Closing a null archive counts as success.
  EXPECT_EQ(pkClose(nullptr), 1);
}

TEST(PackWrite, ClosingWithoutChangesLeavesTheFileAlone) {
  ScratchDir scratch;
  // A changed flag stored in the file belongs to nobody: it must not make the
  // close pull a stray file of that name into the archive.
  std::string b = archiveOf(kThree);
  // Offset 28 of an entry is the changed flag. It has meaning only while the archive is open, so a
  // stored 1 must be ignored.
  put32(b, entryAt(0) + 28, 1);
  writeFile("a.trn", b);
  writeFile("ALPHA", "stray");
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  EXPECT_EQ(loadText(nullptr, "ALPHA"), "aaaa");
  pkCloseMain();
  EXPECT_EQ(readFile("a.trn"), b);
  EXPECT_EQ(readFile("ALPHA"), "stray");
}

// Closing an archive ends the rewrites still open on its own members and
// commits them; another archive's open rewrite stays open until it closes.
TEST(PackWrite, ClosingEndsOnlyItsOwnOpenRewrites) {
  ScratchDir scratch;
  writeFile("a.trn", archiveOf(kThree));
  writeFile("b.trn", archiveOf(kThree));
  PackFile* a = pkOpen("a.trn", 0);
  PackFile* b = pkOpen("b.trn", 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The last argument, 1, starts a rewrite: the entry then has an open loose file, which
  // pkWriterFile returns. Loose files go by member name alone, so the two archives use different
  // members here to keep their files apart.
  PackEntry* inA = pkFindMember(a, "ALPHA", 1);
  PackEntry* inB = pkFindMember(b, "GAMMA", 1);
  ASSERT_NE(inA, nullptr);
  ASSERT_NE(inB, nullptr);
  ASSERT_NE(fputs("AAAA", pkWriterFile(inA)), EOF);
  ASSERT_NE(fputs("G", pkWriterFile(inB)), EOF);
  EXPECT_EQ(pkClose(a), 1);
  // The new data is as long as the old, and ALPHA is the first member, so it lies right after the
  // directory.
  EXPECT_EQ(readFile("a.trn").substr(kDir, 4), "AAAA");
  ASSERT_NE(pkWriterFile(inB), nullptr);
  ASSERT_NE(fputs("H", pkWriterFile(inB)), EOF);
  EXPECT_EQ(pkClose(b), 1);
  std::string after = readFile("b.trn");
  // "G" was written before the other archive closed and "H" after it, so both letters arriving
  // shows that the rewrite stayed open. Offsets 16 and 20 of an entry are the place and size of
  // its data.
  EXPECT_EQ(get32(after, entryAt(2) + 20), 2u);
  EXPECT_EQ(after.substr(get32(after, entryAt(2) + 16), 2), "GH");
}

TEST(PackWrite, SameSizeRewriteIsCopiedInPlace) {
  ScratchDir scratch;
  std::string before = archiveOf(kThree);
  put32(before, entryAt(1) + 12, 0xDEADBEEF);  // a writer slot is stored as it was read
  writeFile("a.trn", before);
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  ASSERT_EQ(pkWriteMainMember("ZZZZ", "ALPHA", 4, 0), 1);
  // Until the close, the new data is in the loose file alone.
  EXPECT_EQ(readFile("ALPHA"), "ZZZZ");
  // Each entry has a free word at offset 24. A value other than 0 is stored and returned.
  EXPECT_EQ(pkMainMemberWord("GAMMA", 77), 77u);
  pkCloseMain();

  std::string after = readFile("a.trn");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(kDir, 4), "ZZZZ");
  EXPECT_EQ(after.substr(kDir + 4), before.substr(kDir + 4));
  EXPECT_EQ(get32(after, entryAt(2) + 24), 77u);
  EXPECT_EQ(get32(after, entryAt(1) + 12), 0xDEADBEEFu);
  // Copying in place moves no member, and the changed flags are cleared in the stored directory.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(get32(after, entryAt(i) + 16), get32(before, entryAt(i) + 16));
    EXPECT_EQ(get32(after, entryAt(i) + 28), 0u);
  }
  EXPECT_EQ(utFileExists("ALPHA"), 0);
}

// A member whose size changes no longer fits its place, so the whole archive is written anew.
TEST(PackWrite, OtherSizesRebuildTheArchiveInDirectoryOrder) {
  ScratchDir scratch;
  // The members lie out of order and with a gap; the rebuild packs them.
  std::string b = directory(3);
  b += "--gap--";
  size_t g = b.size();
  b += "g";
  size_t t = b.size();
  b += "twelve";
  size_t a = b.size();
  b += "aaaa";
  // The last argument is the entry's word, which must survive the rebuild.
  setEntry(b, 0, "ALPHA", (uint32_t)a, 4, 5);
  setEntry(b, 1, "TWELVECHARSX", (uint32_t)t, 6);
  setEntry(b, 2, "GAMMA", (uint32_t)g, 1);
  writeFile("a.trn", b);

  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  ASSERT_EQ(pkWriteMainMember("longer twelve", "TWELVECHARSX", 13, 0), 1);
  // The block comes from utAlloc because the final 1 below hands it over to be freed.
  void* block = utAlloc(3);
  memcpy(block, "new", 3);
  ASSERT_EQ(pkWriteMainMember(block, "ADDED", 3, 1), 1);  // freed by the call
  pkCloseMain();

  std::string after = readFile("a.trn");
  EXPECT_EQ(get32(after, 4), 4u);
  const char* names[] = {"ALPHA", "TWELVECHARSX", "GAMMA", "ADDED"};
  const char* data[] = {"aaaa", "longer twelve", "g", "new"};
  // Follows the expected packing: the data starts at 0, 4, 17 and 18 bytes past the directory and
  // ends at 21.
  size_t at = kDir;
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(after.substr(entryAt(i), strlen(names[i])), names[i]);
    EXPECT_EQ(get32(after, entryAt(i) + 16), at) << names[i];
    EXPECT_EQ(get32(after, entryAt(i) + 20), strlen(data[i])) << names[i];
    EXPECT_EQ(after.substr(at, strlen(data[i])), data[i]);
    at += strlen(data[i]);
  }
  EXPECT_EQ(after.size(), at);
  EXPECT_EQ(get32(after, entryAt(0) + 24), 5u);
  EXPECT_EQ(utFileExists("TWELVECHARSX"), 0);
  EXPECT_EQ(utFileExists("ADDED"), 0);
  // The rebuild's temporary file must be gone once the archive is complete.
  EXPECT_EQ(utFileExists("qq98qqx.tmp"), 0);

  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  EXPECT_EQ(loadText(nullptr, "TWELVECHARSX"), "longer twelve");
  EXPECT_EQ(loadText(nullptr, "ADDED"), "new");
  pkCloseMain();
}

TEST(PackWrite, MarkedMemberTakesItsLooseFileAndANewArchiveFillsUp) {
  ScratchDir scratch;
  ASSERT_EQ(pkOpenMain("made.trn", 1), 1);
  // SIN is not a member yet, so its word cannot be stored and the answer is 0.
  EXPECT_EQ(pkMainMemberWord("SIN", 9), 0u);
  writeFile("SIN", "sine");
  // Marking adds a member that is not in the directory yet. Its data is taken from the loose file
  // when the archive closes, so that file must exist by then.
  EXPECT_EQ(pkMarkMainMember("SIN"), 1);
  EXPECT_EQ(pkMainMemberWord("SIN", 9), 9u);
  // Passing 0 reads the word without changing it.
  EXPECT_EQ(pkMainMemberWord("SIN", 0), 9u);
  pkCloseMain();
  std::string after = readFile("made.trn");
  EXPECT_EQ(after.size(), kDir + 4);
  EXPECT_EQ(get32(after, 0), 3u);
  EXPECT_EQ(get32(after, entryAt(0) + 16), kDir);
  EXPECT_EQ(get32(after, entryAt(0) + 24), 9u);
  EXPECT_EQ(after.substr(kDir), "sine");
}

TEST(PackWrite, TheDirectoryHoldsAtMost600Members) {
  ScratchDir scratch;
  std::string b = directory(600);
  for (int i = 0; i < 600; i++) setEntry(b, i, "M" + std::to_string(i), (uint32_t)kDir, 0);
  writeFile("full.trn", b);
  ASSERT_EQ(pkOpenMain("full.trn", 0), 1);
  EXPECT_EQ(pkMainHasMember("M599"), 1);
  // With the directory full, marking, writing and opening for a rewrite must all refuse before a
  // loose file appears or the count moves.
  EXPECT_EQ(pkMarkMainMember("M600"), 0);
  EXPECT_EQ(pkWriteMainMember("x", "M600", 1, 0), 0);
  EXPECT_EQ(pkFindMainMember("M600", 1), nullptr);
  EXPECT_EQ(utFileExists("M600"), 0);
  EXPECT_EQ(gPack->dir->count, 600u);
  pkCloseMain();
  EXPECT_EQ(readFile("full.trn"), b);
}

// A member's name becomes a file name when it is written, so names with a separator, "." and "..",
// and the empty name are refused for writing. Reading such members needs no loose file and still
// works. The archive itself lies in a subfolder, which does not change where loose files go.
TEST(PackWrite, LooseFilesStayInTheCurrentFolder) {
  ScratchDir scratch;
  std::filesystem::create_directory("sub");
  std::string b = archiveOf({{"../escape", "e"}, {"sub/inner", "i"}, {"..", "d"}});
  writeFile("sub/a.trn", b);
  ASSERT_EQ(pkOpenMain("sub/a.trn", 0), 1);
  for (const char* name : {"../escape", "sub/inner", "..", ".", "a\\b", ""}) {
    EXPECT_EQ(pkWriteMainMember("zz", name, 2, 0), 0) << name;
    EXPECT_EQ(pkMarkMainMember(name), 0) << name;
    EXPECT_EQ(pkFindMainMember(name, 1), nullptr) << name;
  }
  EXPECT_EQ(gPack->dir->count, 3u);
  EXPECT_EQ(loadText(nullptr, "../escape"), "e");
  pkCloseMain();
  EXPECT_EQ(readFile("sub/a.trn"), b);
  EXPECT_EQ(utFileExists("../escape"), 0);
  EXPECT_EQ(utFileExists("sub/inner"), 0);
}

TEST(PackWrite, AFailedCommitLosesNothingAndCanBeRetried) {
  ScratchDir scratch;
  // GAMMA's data runs past the end, so a rebuild cannot copy it.
  std::string b = archiveOf(kThree);
  // Offset 20 is the size: GAMMA now claims 100 bytes where the file has one.
  put32(b, entryAt(2) + 20, 100);
  writeFile("a.trn", b);
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  // 11 bytes in place of 4 force a rebuild, which has to copy GAMMA as well and so fails.
  ASSERT_EQ(pkWriteMainMember("much longer", "ALPHA", 11, 0), 1);
  PackFile* a = gPack;
  EXPECT_EQ(pkClose(a), 0);
  // After a failed close the archive is still open and current, and the loose file is kept, so the
  // close can be tried again. Until it succeeds, loading gives the old data.
  EXPECT_EQ(gPack, a);
  EXPECT_EQ(readFile("a.trn"), b);
  EXPECT_EQ(readFile("ALPHA"), "much longer");
  EXPECT_EQ(loadText(nullptr, "ALPHA"), "aaaa");

  // A marked member without its loose file cannot be committed either.
  std::string c = archiveOf(kThree);
  writeFile("c.trn", c);
  PackFile* other = pkOpen("c.trn", 0);
  ASSERT_NE(other, nullptr);
  // Marking works on the current archive only, so the second archive takes that place for a while.
  // Its successful close sets gPack to null, and the first one has to be put back by hand.
  PackFile* saved = gPack;
  gPack = other;
  EXPECT_EQ(pkMarkMainMember("GAMMA"), 1);
  EXPECT_EQ(pkClose(other), 0);
  EXPECT_EQ(readFile("c.trn"), c);
  writeFile("GAMMA", "G");
  EXPECT_EQ(pkClose(other), 1);
  EXPECT_EQ(gPack, nullptr);
  // GAMMA follows 4 and 6 bytes of other data, hence the 10.
  EXPECT_EQ(readFile("c.trn").substr(kDir + 10, 1), "G");

  // Once the damaged member is repaired by a rewrite of its own, the commit goes through.
  gPack = saved;
  // Now GAMMA's data comes from a loose file, so the rebuild no longer reads the range that runs
  // past the end.
  ASSERT_EQ(pkWriteMainMember("gg", "GAMMA", 2, 0), 1);
  pkCloseMain();
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  EXPECT_EQ(loadText(nullptr, "ALPHA"), "much longer");
  EXPECT_EQ(loadText(nullptr, "GAMMA"), "gg");
  pkCloseMain();
  EXPECT_EQ(utFileExists("ALPHA"), 0);
}

TEST(PackWrite, WriteDirectoryStoresTheCurrentDirectory) {
  ScratchDir scratch;
  std::string b = archiveOf(kThree);
  put32(b, entryAt(0) + 12, 0x01020304);
  put32(b, entryAt(0) + 24, 42);
  writeFile("a.trn", b);
  EXPECT_EQ(pkWriteDirectory(1, "dir.bin"), 0);  // no current archive
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  ASSERT_EQ(pkWriteDirectory(1, "dir.bin"), 1);
  EXPECT_EQ(readFile("dir.bin"), b.substr(0, kDir));
  writeFile("long.bin", std::string(kDir + 3, 'x'));
  // With 0 the file must exist already, and only its first part is replaced: the three bytes
  // beyond the directory stay. With 1 the file is created.
  ASSERT_EQ(pkWriteDirectory(0, "long.bin"), 1);
  EXPECT_EQ(readFile("long.bin"), b.substr(0, kDir) + "xxx");
  EXPECT_EQ(pkWriteDirectory(0, "absent.bin"), 0);
  pkCloseMain();
}

// Entries after the counted ones are not members: whatever bytes they hold
// are written back as they were, and a member added over one holds only its
// own fields, in the file's byte order.
TEST(PackWrite, UnusedEntriesKeepTheirBytesAndAnAddedMemberReplacesThem) {
  ScratchDir scratch;
  std::string b = archiveOf(kThree);
  // Entry 3 is the first unused one, which the added member will take, and 599 is the last.
  for (int i : {3, 599}) {
    for (size_t k = 0; k < 32; k++) b[entryAt(i) + k] = (char)(0x41 + k);
  }
  writeFile("a.trn", b);
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  ASSERT_EQ(pkWriteDirectory(1, "dir.bin"), 1);
  EXPECT_EQ(readFile("dir.bin"), b.substr(0, kDir));

  writeFile("DELTA", "dd");
  ASSERT_EQ(pkMarkMainMember("DELTA"), 1);
  EXPECT_EQ(pkMainMemberWord("DELTA", 0), 0u);
  pkCloseMain();
  std::string after = readFile("a.trn");
  EXPECT_EQ(get32(after, 4), 4u);
  // The name is padded with zeros over its full 12 bytes, so nothing of the filler shows behind
  // it.
  EXPECT_EQ(after.substr(entryAt(3), 12), std::string("DELTA") + std::string(7, '\0'));
  EXPECT_EQ(get32(after, entryAt(3) + 12), 0u);  // no writer
  EXPECT_EQ(get32(after, entryAt(3) + 20), 2u);
  EXPECT_EQ(get32(after, entryAt(3) + 24), 0u);
  EXPECT_EQ(get32(after, entryAt(3) + 28), 0u);
  EXPECT_EQ(after.substr(get32(after, entryAt(3) + 16), 2), "dd");
  // Adding one member leaves the other unused entries alone, even through a rebuild.
  EXPECT_EQ(after.substr(entryAt(599), 32), b.substr(entryAt(599), 32));
  ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
  EXPECT_EQ(loadText(nullptr, "DELTA"), "dd");
  EXPECT_EQ(loadText(nullptr, "ALPHA"), "aaaa");
  pkCloseMain();
}

// A link planted in the folder, to a file outside it, at the name of a loose
// file or of the rebuild file: the write is refused and the file outside
// stays as it was.
TEST(PackWrite, NeverWritesThroughAPlantedLink) {
  struct Case {
    const char* what;
    const char* planted;
    // A second name made by a hard link is a regular file itself, so looking for symbolic links
    // alone would not notice it.
    bool hardLink;
    const char* data;  // ALPHA's new data; 4 bytes fit in place
  } cases[] = {
      {"link at the loose file", "ALPHA", false, "ZZZZ"},
      {"second name at the loose file", "ALPHA", true, "ZZZZ"},
      {"link at the rebuild file", "qq98qqx.tmp", false, "much longer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    // Lies beside the scratch folder, with the process number in its name so that test runs at the
    // same time don't share it.
    std::filesystem::path outside = scratch.path().parent_path() / ("outside-pack-" + std::to_string(getpid()));
    writeFile(outside.c_str(), "outside");
    std::string before = archiveOf(kThree);
    writeFile("a.trn", before);
    if (c.hardLink) std::filesystem::create_hard_link(outside, c.planted);
    else std::filesystem::create_symlink(outside, c.planted);
    ASSERT_EQ(pkOpenMain("a.trn", 0), 1);
    // The refusal may come at either step: a bad loose file can already stop the write, while the
    // rebuild file is not needed before the close.
    int wrote = pkWriteMainMember(c.data, "ALPHA", (int32_t)strlen(c.data), 0);
    int closed = pkClose(gPack);
    if (!closed) {
      // A failed close leaves the archive open and ALPHA, entry 0, marked as changed. Without
      // clearing the flag the next close would try the same commit again, and the archive could
      // stay current into the next case.
      gPack->dir->entries[0].changed = 0;  // give up the change
      pkCloseMain();
    }
    EXPECT_FALSE(wrote && closed);
    EXPECT_EQ(readFile(outside.c_str()), "outside");
    EXPECT_EQ(readFile("a.trn"), before);
    // The file is outside the scratch folder, so the test removes it itself.
    std::filesystem::remove(outside);
  }
}
