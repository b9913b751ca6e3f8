// The reference for the start-up figures: a bare program that opens an SDL
// window of the front end's size, fills it with one colour, shows it, and
// waits to be ended. Its window surface is a plain system framebuffer, as
// the client's are (by default SDL may put a GL renderer behind it).
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
  SDL_UpdateWindowSurface(window);
  for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
  }
  SDL_Quit();
  return 0;
}
