// Runs a step in a child process of the test, so that a step that would
// wait for ever (on a pipe, say) fails the test instead of stalling the
// suite, and a step that is killed half-way leaves behind what it leaves.
#pragma once
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { IN_CHILD_HUNG = -1, IN_CHILD_FAILED = -2 };

// The child's result (0..255, what f returned), IN_CHILD_HUNG when it had not
// ended after the limit (it is then killed), IN_CHILD_FAILED when it could
// not run; a child ended by a signal gives 1000 + the signal.
inline int inChild(const std::function<int()>& f, double seconds = 30) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return IN_CHILD_FAILED;
  if (pid == 0) _exit(f() & 0xFF);
  timespec pause = {0, 5 * 1000 * 1000};
  for (double waited = 0; waited < seconds; waited += 0.005) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : IN_CHILD_FAILED;
    }
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return IN_CHILD_HUNG;
}
