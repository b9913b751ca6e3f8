/*
 * Starts child programs with posix_spawnp and collects them with waitpid, keeping their process
 * ids in one fixed table. A start takes a free entry and fills it once the spawn has worked. A
 * wait accepts just the ids found there and clears the entry once the child is collected.
 */
#include "platform/os/pf_spawn.h"

#include "platform/os/pf_time.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

namespace {

enum { MAX_CHILDREN = 32, POLL_MS = 2 };

// Programs started and not yet collected.
pid_t gChildren[MAX_CHILDREN];

// Free entries hold 0, so slotOf(0) finds room for a new child.
int slotOf(pid_t pid) {
  for (int i = 0; i < MAX_CHILDREN; i++)
    if (gChildren[i] == pid) return i;
  return -1;
}

void collectEnded() {
  for (pid_t& c : gChildren)
    if (c > 0 && waitpid(c, nullptr, WNOHANG) == c) c = 0;
}

// A program ended by signal 9 gives 128 + 9 = 137.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

int pfStartProcess(const char* const* argv, const char* workFolder, PfProcess* process) {
  if (process) *process = 0;
  if (!argv || !argv[0] || !argv[0][0]) return PF_SPAWN_BAD_ARG;
  // Comes before the search for a slot, so that children already ended do not keep the table full.
  collectEnded();
  int slot = slotOf(0);
  if (slot < 0) return PF_SPAWN_NOT_STARTED;
  if (workFolder) {
    struct stat st;
    if (stat(workFolder, &st) != 0 || !S_ISDIR(st.st_mode)) return PF_SPAWN_NO_FOLDER;
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (workFolder) posix_spawn_file_actions_addchdir_np(&actions, workFolder);
  posix_spawnattr_setpgroup(&attr, 0);
  // A child inherits the caller's blocked signals unless it is given an empty mask.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int r = posix_spawnp(&pid, argv[0], &actions, &attr, (char* const*)argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (r != 0) return PF_SPAWN_NOT_STARTED;
  gChildren[slot] = pid;
  if (process) *process = pid;
  return PF_SPAWN_OK;
}

int pfWaitProcess(PfProcess process, int32_t timeoutMs, int* exitCode) {
  // Handle 0 is ruled out first, as it would match a free entry.
  int slot = process > 0 ? slotOf(process) : -1;
  if (slot < 0) return PF_SPAWN_UNKNOWN;
  uint32_t start = pfTimeMs();
  for (;;) {
    int status = 0;
    pid_t r = waitpid(process, &status, timeoutMs < 0 ? 0 : WNOHANG);
    if (r == process) {
      gChildren[slot] = 0;
      if (exitCode) *exitCode = exitCodeOf(status);
      return PF_SPAWN_OK;
    }
    if (r < 0 && errno != EINTR) {
      gChildren[slot] = 0;
      return PF_SPAWN_UNKNOWN;
    }
    // The unsigned difference holds across the clock's wrap: start 4294967290 and now 10 give 16
    // ms. A timeout of 0 tries once.
    if (timeoutMs >= 0 && (uint32_t)(pfTimeMs() - start) >= (uint32_t)timeoutMs) return PF_SPAWN_RUNNING;
    timespec ts = {0, POLL_MS * 1000000L};
    nanosleep(&ts, nullptr);
  }
}
