// The reference for the start-up figures: a bare program that opens an SDL
// window of the front end's size, fills it with one colour, shows it, and
// waits to be ended. Its window surface is a plain system framebuffer, as
// the client's are (by default SDL may put a GL renderer behind it). With
// --after-key the window is black until the first key, as a title that a
// key skips, and then filled.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  bool afterKey = argc == 2 && strcmp(argv[1], "--after-key") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  const Uint32 fill = SDL_MapRGB(surface->format, 0x33, 0x66, 0x99);
  SDL_FillRect(surface, nullptr, afterKey ? SDL_MapRGB(surface->format, 0, 0, 0) : fill);
  SDL_UpdateWindowSurface(window);
  for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
    if (e.type == SDL_KEYDOWN && afterKey) {
      afterKey = false;
      SDL_FillRect(surface, nullptr, fill);
      SDL_UpdateWindowSurface(window);
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
  }
  SDL_Quit();
  return 0;
}
