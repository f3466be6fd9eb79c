// Places and sizes of the windows are given in twips (1440 to the inch); the toolkit
// works in device-independent pixels, 15 twips to the pixel.
#ifndef PANEL_FORMS_TWIPS_H
#define PANEL_FORMS_TWIPS_H

namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel; every place and size of the windows is a whole number of
// pixels, so nothing is rounded in practice.
constexpr int TwipsToPixels(int twips) {
  return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

}  // namespace forms

#endif
