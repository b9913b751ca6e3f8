/*
 * Starts a program with fork and exec and collects what it prints through two pipes. One loop
 * polls both pipes and the child's state, so a child that fills one stream is never stuck while
 * the other is being read. A single deadline bounds reading and waiting, and the wait status is
 * finally folded into one number.
 */
#include "support/child_run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

// The slave side of a new pseudo-terminal (the master stays open in *master), or -1.
int openTerminal(int* master) {
  *master = posix_openpt(O_RDWR | O_NOCTTY);
  if (*master < 0) return -1;
  if (grantpt(*master) != 0 || unlockpt(*master) != 0) return -1;
  const char* name = ptsname(*master);
  return name ? open(name, O_RDWR | O_NOCTTY) : -1;
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  ChildRun result;
  int out[2], err[2];
  if (argv.empty() || pipe(out) != 0) return result;
  if (pipe(err) != 0) {
    close(out[0]), close(out[1]);
    return result;
  }
  int master = -1, input = options.terminalInput ? openTerminal(&master) : open("/dev/null", O_RDONLY);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (input < 0) _exit(125);
    dup2(input, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Drops the child's spare copies of the pipe ends and the terminal's master, so each stream
    // closes once descriptors 1 and 2 do.
    for (int fd = 3; fd < 1024; fd++) close(fd);
    for (const std::string& name : options.unset) unsetenv(name.c_str());
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    execvp(args[0], args.data());
    // Reached only when the program could not be executed; 125 and 126 above stand for missing
    // input and a folder that cannot be entered.
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of the stream.
  close(out[1]);
  close(err[1]);
  if (input >= 0) close(input);
  if (master >= 0 && !options.typed.empty() && write(master, options.typed.data(), options.typed.size()) < 0) {
    // Nothing typed: the hang guard ends a child that waits for it.
  }
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2, status = 0;
  // A failed fork counts as ended: nothing is waited for or killed, and the status stays -1.
  bool ended = pid < 0;
  double until = now() + options.limitSeconds;
  // Reads both streams until they close; once the child has ended, what a
  // grandchild still holds open is read for a moment more, not waited for.
  while (open > 0 && now() < until) {
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      // With a limit of 120 s and a child ending after 5 s, the deadline moves from 120 to 7; a
      // nearer deadline is kept.
      if (until > now() + 2) until = now() + 2;
    }
    if (poll(fds, 2, 100) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; i++) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, (size_t)n);
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, and the clean-up at the end does not close this one
        // again.
        fds[i].fd = -1;
        open--;
      }
    }
  }
  // A child may close both streams and go on running, so its exit is still awaited until the same
  // deadline.
  while (!ended && now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    timespec ts = {0, 20 * 1000000L};
    nanosleep(&ts, nullptr);
  }
  if (!ended) {
    result.hung = true;
    kill(pid, SIGKILL);
    // Reaps the killed child; the status then normally becomes 128 + 9 = 137, and hung tells this
    // apart from a signal of another origin.
    waitpid(pid, &status, 0);
  }
  if (pid > 0) result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  if (master >= 0) close(master);
  return result;
}
