#include "art.h"

namespace {

const uint32_t kNight = 0x101828, kSteel = 0x3C4A5C, kPale = 0xC8D4E0, kSand = 0xB89A64;
const uint32_t kGrass = 0x4C6A34, kSun = 0xF0D890, kInk = 0x0A0A0A;

// Sky over fields with a low sun and a few aircraft; scaled to any size.
void startPicture(Picture8* p) {
  int32_t w = p->width, h = p->height, horizon = h * 2 / 3;
  picGradient(p, 0, 0, w, horizon, 0x1C3C70, 0xA8C0D8, 48);
  picDisc(p, w * 3 / 4, horizon - h / 10, h / 14, kSun);
  picGradient(p, 0, horizon, w, h - horizon, kGrass, 0x24341C, 24);
  for (int i = 0; i < 6; i++) picFill(p, 0, horizon + (h - horizon) * i / 6, w, 2, kSand);
  picBiplane(p, w / 3, h / 3, w / 6, kInk);
  picBiplane(p, w / 2, h / 5, w / 10, 0x202830);
  picBiplane(p, w * 2 / 3, h * 2 / 5, w / 14, 0x303840);
}

// A column of aircraft and rules on black: ORed over the window while it scrolls.
void titleStrip(Picture8* p) {
  for (int i = 0; i < 6; i++) {
    int32_t y = 120 + i * 110;
    picBiplane(p, p->width / 2, y, 96 - i * 8, picBlend(kPale, kSand, i, 5));
    picFill(p, 16, y + 48, p->width - 32, 2, kSteel);
  }
}

// The front end behind the title, banner and menu.
void frontBackground(Picture8* p) {
  picGradient(p, 0, 0, p->width, p->height, 0x202C3C, kNight, 32);
  picFrame(p, 0, 0, p->width, p->height, 3, kSteel);
  picFill(p, 80, 68, 480, 2, kSteel);  // under the banner
}

// The panel behind the main menu's buttons.
void menuBackground(Picture8* p) {
  picGradient(p, 0, 0, p->width, p->height, 0x2C3848, 0x161E2A, 24);
  picFrame(p, 0, 0, p->width, p->height, 2, kSand);
  picFrame(p, 4, 4, p->width - 8, p->height - 8, 1, kSteel);
}

// One button state: a bevelled face, raised or pressed in.
void buttonState(Picture8* p, int32_t top, int32_t h, bool pushed) {
  int32_t w = p->width;
  uint32_t light = pushed ? 0x1C242E : 0x8C9CB0, dark = pushed ? 0x8C9CB0 : 0x1C242E;
  picGradient(p, 0, top, w, h, pushed ? 0x2A3440 : 0x5A6A80, pushed ? 0x3A4858 : 0x2A3440, 12);
  picFill(p, 0, top, w, 2, light);
  picFill(p, 0, top, 2, h, light);
  picFill(p, 0, top + h - 2, w, 2, dark);
  picFill(p, w - 2, top, 2, h, dark);
}

void button(Picture8* p) {
  int32_t state = p->height / 2;
  buttonState(p, 0, state, false);
  buttonState(p, state, state, true);
}

// Arrow buttons of the overlay controls' scroll bars, drop buttons and
// up-down halves: a small button face with a light arrow, two states.
void arrowButton(Picture8* p, bool up) {
  int32_t state = p->height / 2;
  for (int s = 0; s < 2; s++) {
    buttonState(p, s * state, state, s == 1);
    int32_t cx = p->width / 2, cy = s * state + state / 2 + s;
    for (int32_t i = 0; i < 4; i++) picFill(p, cx - i, up ? cy - 2 + i : cy + 1 - i, 2 * i + 1, 1, kPale);
  }
}
void arrowUp(Picture8* p) { arrowButton(p, true); }
void arrowDown(Picture8* p) { arrowButton(p, false); }

// Banner strips of 468 x 60, one under the other.
void banner(Picture8* p) {
  static const uint32_t kSchemes[][2] = {{0x1C3C70, 0xA8C0D8}, {0x3A2A18, kSand}, {0x1C2C1C, 0x7C9C64}};
  for (int i = 0; i < 3; i++) {
    int32_t top = i * 60;
    picGradient(p, 0, top, p->width, 60, kSchemes[i][0], kSchemes[i][1], 16);
    picFrame(p, 0, top, p->width, 60, 2, kPale);
    for (int k = 0; k < 3; k++) picBiplane(p, 90 + k * 144 + i * 20, top + 30, 40 - k * 6, kInk);
  }
}

// The overlay dialogs' background: a dark steel face with fine rules.
void dialogBackground(Picture8* p) {
  picGradient(p, 0, 0, p->width, p->height, 0x34425A, 0x1C2636, 16);
  for (int32_t y = 8; y < p->height; y += 16) picFill(p, 0, y, p->width, 1, 0x2A3648);
}

// The mouse pointer: an arrow with its tip at the top left, white with a
// dark rim, on palette index 0, which is drawn transparent.
void cursorArrow(Picture8* p) {
  p->palette[0] = 0xFF00FF;
  static const char* const kRows[16] = {
      "#...............", "##..............", "#O#.............", "#OO#............",
      "#OOO#...........", "#OOOO#..........", "#OOOOO#.........", "#OOOOOO#........",
      "#OOOOOOO#.......", "#OOOOOOOO#......", "#OOOOO#####.....", "#OO#OO#.........",
      "#O#.#OO#........", "##..#OO#........", "#....#OO#.......", ".....####.......",
  };
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++) {
      char c = kRows[y][x];
      if (c != '.') picFill(p, x, y, 1, 1, c == '#' ? 0x181818 : 0xF8F8F8);
    }
}

}  // namespace

const ArtPicture kArtPictures[] = {
    {"start640.bmp", "start picture 101 of title.dll", 640, 480, true, startPicture},
    {"start1024.bmp", "start picture 102 of title.dll", 1024, 768, true, startPicture},
    {"titlestrip.bmp", "title strip 103 of title.dll", 151, 720, false, titleStrip},
    {"frontback.bmp", "front-end background 103 of dlgbit.dll", 640, 480, false, frontBackground},
    {"menuback.bmp", "menu background 101 of dlgbit.dll", 320, 272, false, menuBackground},
    {"button.bmp", "button 101 of bitbut.dll (two states)", 160, 52, false, button},
    {"arrowup.bmp", "upper arrow 108 of bitbut.dll (two states)", 16, 32, false, arrowUp},
    {"arrowdown.bmp", "lower arrow 109 of bitbut.dll (two states)", 16, 32, false, arrowDown},
    {"tvbanner.bmp", "banner strips (468 x 60 each)", 468, 180, false, banner},
    {"dlgback.bmp", "overlay dialog background", 128, 128, false, dialogBackground},
    {"cursor.bmp", "mouse pointer (index 0 transparent)", 16, 16, false, cursorArrow},
};
const int kArtPictureCount = (int)(sizeof kArtPictures / sizeof kArtPictures[0]);
