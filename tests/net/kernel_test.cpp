// The communications-kernel transport against the test kernel library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/connection.h"
#include "net/checksum.h"
#include "net/connection_log.h"
#include "net/msgdefs.h"
#include "net/test_kernel_control.h"
#include "platform/res/pf_registry.h"
#include "support/scratch_dir.h"

namespace {

// All three callbacks go to the same log, so a test can count connects, data and closings and read
// the received bytes from one place.
const ConnectParams kKernel = {CONNECT_KERNEL, ConnectionLog::record, ConnectionLog::record,
                               ConnectionLog::record};

// Each test starts with an open network layer, a test kernel that accepts initialise, and the
// folder from which ntConnect binds the library.
class Kernel : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionLog::clear();
    ASSERT_EQ(ntInit(20, 32000), 0);
    ASSERT_TRUE(kernel.load());
    kernel.reset(0);
    ntSetKernelFolder(TV_TEST_KERNEL_DIR);
  }
  // Connections are closed while their table still exists, and only then is the layer shut down.
  // Clearing the folder keeps it from deciding the lookup in later tests.
  void TearDown() override {
    ntCloseAll();
    ntShutdown();
    ntSetKernelFolder(nullptr);
  }
  TestKernel kernel;
};

// Runs first in its process: nothing has been bound yet.
TEST(KernelUnbound, WithoutAFolderNoLibraryIsLoaded) {
  ScratchDir scratch;
  pfRegSetFile("registry");  // an empty registry of the test's own
  ASSERT_EQ(ntInit(20, 32000), 0);
  ntSetKernelFolder(nullptr);
  if (getenv("TV_KERNEL_FOLDER")) GTEST_SKIP() << "TV_KERNEL_FOLDER is set";
  // A binding outlives ntShutdown and serves later connections, so once bound the missing folder
  // would no longer show.
  if (gConnections.kernel.initialize) GTEST_SKIP() << "bound by an earlier test of this process";
  EXPECT_EQ(ntConnect(nullptr, 0, &kKernel), -11);
  ntSetKernelFolder("/nonexistent-folder");
  EXPECT_EQ(ntConnect(nullptr, 0, &kKernel), -11);
  // Neither failed connect may leave an entry behind in the poll list.
  EXPECT_EQ(gConnections.pollCount, 0);
  ntShutdown();
  pfRegSetFile(nullptr);
}

// With no folder set and no environment variable, the registry value dllpath decides, and its text
// is used as the folder unchanged.
TEST(KernelUnbound, TheServiceKeyNamesTheLibraryFolder) {
  ScratchDir scratch;
  pfRegSetFile("registry");
  if (getenv("TV_KERNEL_FOLDER")) GTEST_SKIP() << "TV_KERNEL_FOLDER is set";
  ntSetKernelFolder(nullptr);
  PfKey key;
  ASSERT_EQ(pfRegCreateKey(HKEY_CURRENT_USER,
                           "Software\\O-Strel\\OSOnline\\00178260-23E5-11d3-9D0D-00104B6FA679", &key,
                           nullptr),
            PF_REG_OK);
  // sizeof counts the terminating zero, which belongs to the stored size of a REG_SZ value.
  ASSERT_EQ(pfRegSetValue(key, "dllpath", REG_SZ, TV_TEST_KERNEL_DIR, sizeof TV_TEST_KERNEL_DIR),
            PF_REG_OK);
  pfRegCloseKey(key);
  char folder[512];
  ASSERT_EQ(ntKernelFolder(folder, sizeof folder), 0);
  EXPECT_STREQ(folder, TV_TEST_KERNEL_DIR);
  TestKernel kernel;
  ASSERT_TRUE(kernel.load());
  kernel.reset(0);
  ASSERT_EQ(ntInit(20, 32000), 0);
  EXPECT_EQ(ntConnect(nullptr, 0, &kKernel), 1);
  ntCloseAll();
  ntShutdown();
  pfRegSetFile(nullptr);
}

// The library is found and bound here but refuses to start, which gives -10. A library that cannot
// be loaded gives -11.
TEST_F(Kernel, ARefusedInitialiseGivesMinusTen) {
  kernel.reset(-1);
  EXPECT_EQ(ntConnect(nullptr, 0, &kKernel), -10);
  EXPECT_EQ(gConnections.pollCount, 0);
}

TEST_F(Kernel, BytesTravelBothWays) {
  int c = ntConnect(nullptr, 0, &kKernel);
  ASSERT_EQ(c, 1);
  EXPECT_EQ(ConnectionLog::count(c, CONNECTION_CONNECTED), 1);
  EXPECT_TRUE(kernel.hasEvent());
  EXPECT_EQ(gConnections.table[c].transport, TRANSPORT_KERNEL);

  EXPECT_EQ(ntSend(c, (const uint8_t*)"ping", 4), 4);
  EXPECT_EQ(kernel.sentText(), "ping");

  // ntPoll gives 1 when the wait ends with nothing to do and 0 once something was handled.
  EXPECT_EQ(ntPoll(0), 1);  // nothing waiting yet
  kernel.push((const unsigned char*)"pong", 4);
  EXPECT_EQ(ntPoll(1000), 0);
  EXPECT_EQ(ConnectionLog::received(c), "pong");
}

// Seven bytes through a buffer of three arrive as 3, 3 and 1, hence three data events. Five polls
// are more than needed, so the count also shows that the spare ones report no empty data.
TEST_F(Kernel, MoreThanOneReceiveIsFetchedOverSeveralPolls) {
  ASSERT_EQ(ntInit(20, 3), 0);  // a receive buffer of three bytes
  int c = ntConnect(nullptr, 0, &kKernel);
  ASSERT_GT(c, 0);
  kernel.push((const unsigned char*)"abcdefg", 7);
  for (int i = 0; i < 5; i++) ntPoll(100);
  EXPECT_EQ(ConnectionLog::received(c), "abcdefg");
  EXPECT_EQ(ConnectionLog::count(c, CONNECTION_DATA), 3);
}

// The loss is noticed during a poll, reported once as closing, and the entry leaves the poll list.
// The next connect gets the same number, so the table slot is free again.
TEST_F(Kernel, ABrokenLinkClosesTheConnection) {
  int c = ntConnect(nullptr, 0, &kKernel);
  ASSERT_GT(c, 0);
  kernel.breakLink();
  ntPoll(1000);
  EXPECT_EQ(ConnectionLog::count(c, CONNECTION_CLOSING), 1);
  EXPECT_EQ(gConnections.pollCount, 0);
  // The binding and the event stay for the next connection.
  kernel.reset(0);
  EXPECT_EQ(ntConnect(nullptr, 0, &kKernel), c);
}

TEST_F(Kernel, AKernelConnectionLivesBesideSockets) {
  // Port 0 lets the system pick a free port. The listener is there only to put a socket into the
  // same wait as the kernel's event.
  ASSERT_EQ(ntSetListenAddress("127.0.0.1"), 0);
  int listener = ntListen(0, CONNECT_TCP, nullptr, nullptr, nullptr);
  ASSERT_GT(listener, 0);
  int c = ntConnect(nullptr, 0, &kKernel);
  ASSERT_GT(c, 0);
  kernel.push((const unsigned char*)"x", 1);
  ntPoll(1000);  // the kernel's event wakes the wait
  EXPECT_EQ(ConnectionLog::received(c), "x");
}

std::string gFrame;
// Stands in for the sending side of nmSendFramed, so a test gets the exact bytes of a frame.
// Returning the full count reports the send as complete, and each call replaces the frame before.
int keepFrame(int, const uint8_t* bytes, int32_t count) {
  gFrame.assign((const char*)bytes, (size_t)count);
  return count;
}

// The request is framed, pushed in as if it had arrived, and answered during the poll. The
// expected answer is then framed the same way and compared byte for byte.
TEST_F(Kernel, AChecksumRequestIsAnsweredThroughTheKernel) {
  ASSERT_EQ(nmInit(20), 0);
  ASSERT_EQ(lsInitCsFamily(), 0);
  ConnectParams messages = {CONNECT_KERNEL, nmResetChannel, nmReceive, nullptr};
  int c = ntConnect(nullptr, 0, &messages);
  ASSERT_GT(c, 0);
  // The service's request, framed as on any connection: a file that is not
  // allowed, so the answer is known.
  MessageRecord request{FAMILY_CS, csGET_CHECK_SUM, {9, 0, 4}};
  strcpy(nmText(&request, 3), "../secret");
  ASSERT_GT(nmSendFramed(c, &request, keepFrame), 0);
  // The request must be handed over before the second nmSendFramed, which overwrites gFrame.
  kernel.push((const unsigned char*)gFrame.data(), (int)gFrame.size());
  ntPoll(1000);
  MessageRecord answer{FAMILY_CS, csGET_CHECK_SUM_RESPONSE, {9, 0, 4, (uint32_t)CS_NO_FILE, 0}};
  // The answer carries two more numbers than the request, the result and a zero, so its text
  // starts at slot 5 and not at slot 3.
  strcpy(nmText(&answer, 5), "../secret");
  ASSERT_GT(nmSendFramed(c, &answer, keepFrame), 0);
  EXPECT_EQ(kernel.sentText(), gFrame);
  nmShutdown();
}

}  // namespace
