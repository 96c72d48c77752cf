#pragma once
// Text colours that stay readable on dark desktops.
#include <QColor>
#include <QPalette>

// The contrast ratio of two colours as WCAG defines it, from 1 (same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// True when white text would stand out on the colour more than black.
bool IsDark(const QColor& colour);

// True when the palette's window colour is dark.
bool HasDarkWindow(const QPalette& palette);

// The colour that text designed in `designed` takes on `background`. On a palette with a light
// window it is `designed` itself; on a dark one, `designed` mixed with white (black on a light
// background) just enough to reach a contrast of 7:1, or pure white (black) when even that falls
// short.
QColor ReadableColour(const QColor& designed, const QColor& background, const QPalette& palette);
