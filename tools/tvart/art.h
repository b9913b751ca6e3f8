// The front end's pictures, each drawn by a function of its own.
#pragma once
#include "picture.h"

struct ArtPicture {
  const char* file;  // the .bmp file it is written as
  const char* what;
  int32_t width, height;
  bool rle8;
  void (*draw)(Picture8* p);
};

extern const ArtPicture kArtPictures[];
extern const int kArtPictureCount;
