#include "platform/os/pf_gl_probe.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

const char kPfGlProbeOption[] = "--gl-probe";

namespace {

// This program's own file, as the kernel knows it: no name from outside
// steers what is started.
const char kSelf[] = "/proc/self/exe";

const char kYes = '1', kNo = '0';

// The copy asked and the end of the pipe its answer comes on.
struct Asked {
  pid_t pid = 0;
  int fd = -1;
  int64_t startedMs = 0;
};
Asked gAsked;

// The copy's side: runs before any constructor of the program's own code
// that might start the display, answers, and ends without exit handlers (a
// leak checker would otherwise report the driver's own allocations).
__attribute__((constructor)) void answerProbe(int argc, char** argv, char**) {
  if (argc != 2 || !argv || !argv[1] || strcmp(argv[1], kPfGlProbeOption) != 0) return;
  char answer = pfGlContextHere() ? kYes : kNo;
  ssize_t written;
  do written = write(STDOUT_FILENO, &answer, 1);
  while (written < 0 && errno == EINTR);
  _exit(written == 1 ? 0 : 1);
}

// Reads the one byte within timeoutMs: the byte, or 0.
char readAnswer(int fd, int32_t timeoutMs) {
  pollfd p = {fd, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready <= 0) return 0;
  char answer = 0;
  ssize_t got;
  do got = read(fd, &answer, 1);
  while (got < 0 && errno == EINTR);
  return got == 1 ? answer : 0;
}

void collect(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

int64_t nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Takes the answer of the copy asked (waiting up to waitMs) and forgets the
// copy: it has answered, or it is ended; either way it is collected.
int take(int32_t waitMs) {
  Asked asked = gAsked;
  gAsked = Asked{};
  char answer = readAnswer(asked.fd, waitMs < 0 ? 0 : waitMs);
  close(asked.fd);
  if (answer != kYes && answer != kNo) kill(asked.pid, SIGKILL);
  collect(asked.pid);
  return answer == kYes;
}

}  // namespace

int pfGlProbeStart() {
  if (gAsked.pid > 0) return 0;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  char name[] = "talvenor", option[sizeof kPfGlProbeOption];
  memcpy(option, kPfGlProbeOption, sizeof option);
  char* argv[] = {name, option, nullptr};
  pid_t pid = 0;
  int started = posix_spawn(&pid, kSelf, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (started != 0) {
    close(fds[0]);
    return -1;
  }
  gAsked = Asked{pid, fds[0], nowMs()};
  return 0;
}

int pfGlProbeAnswer(int32_t timeoutMs) {
  if (pfGlProbeStart() != 0) return 0;
  return take((int32_t)(gAsked.startedMs + timeoutMs - nowMs()));
}

int pfGlProbePoll(int32_t timeoutMs) {
  if (gAsked.pid <= 0) return -1;
  pollfd p = {gAsked.fd, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, 0);
  while (ready < 0 && errno == EINTR);
  if (ready == 0 && nowMs() - gAsked.startedMs < timeoutMs) return -1;
  return take(0);
}

int pfGlProbeAsked() { return gAsked.pid > 0; }

void pfGlProbeCancel() {
  if (gAsked.pid > 0) take(0);
}

int pfGlProbeInChild(int32_t timeoutMs) {
  pfGlProbeStart();
  return pfGlProbeAnswer(timeoutMs);
}

int pfGlContextHere() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return context != nullptr;
}

int pfLibraryMapped(const char* namePart) {
  if (!namePart || !*namePart) return 0;
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return 0;
  char line[4096];
  int found = 0;
  while (!found && fgets(line, sizeof line, maps)) {
    const char* path = strchr(line, '/');
    const char* file = path ? strrchr(path, '/') + 1 : nullptr;
    found = file && strstr(file, namePart) != nullptr;
  }
  fclose(maps);
  return found;
}
