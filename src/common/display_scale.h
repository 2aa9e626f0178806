// The lengths of a Package are pixels of a display of 96 dots per inch. On a
// display of more (a Windows scaled to 125 or 150 per cent), the wizard draws
// every length larger by the same ratio, so that its layout keeps up with the
// system's larger fonts instead of staying small or being blurred by the
// system's stretching.
#pragma once

namespace tarnix {

constexpr int kDesignDpi = 96;

// The DPI the wizard scales to: the display's, never below the design's (a
// Package is not drawn smaller than it was made) and within what a display
// can have.
int ScaleDpiFor(int display_dpi);

// v pixels at kDesignDpi as pixels at dpi, rounded to the nearest (halves
// away from zero, so that negative font heights scale like positive ones).
int ScalePixels(int v, int dpi);

}  // namespace tarnix
