/*
 * Measures contrast with WCAG relative luminance and, on dark desktops, shifts a designed text
 * colour toward white or black until it reaches 7:1. The shift is found by halving the share mixed
 * in.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// The WCAG enhanced contrast level, 7:1.
constexpr double EnhancedContrast = 7.0;

// Turns an sRGB channel from 0 to 1 into linear light.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

// Share 0 gives from, share 1 gives to; each channel is rounded to the nearest integer.
QColor Mix(const QColor& from, const QColor& to, double share) {
    auto channel = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

bool IsDark(const QColor& colour) {
    // Black on pure white has a ratio of 21 and white on white has 1, so white itself counts as
    // light.
    return ContrastRatio(colour, Qt::white) > ContrastRatio(colour, Qt::black);
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool HasDarkWindow(const QPalette& palette) {
    return IsDark(palette.color(QPalette::Window));
}

QColor ReadableColour(const QColor& designed, const QColor& background, const QPalette& palette) {
    if (!HasDarkWindow(palette) || ContrastRatio(designed, background) >= EnhancedContrast)
        return designed;
    const QColor extreme = IsDark(background) ? QColor(Qt::white) : QColor(Qt::black);
    // When even the pure extreme falls short, no mix can do better, so the extreme is returned.
    if (ContrastRatio(extreme, background) < EnhancedContrast)
        return extreme;
    // The contrast grows steadily with the share mixed in, so halving finds the least share.
    double enough = 1.0;
    double tooLittle = 0.0;
    // Twelve halvings narrow the share to within 1/4096. Enough starts at 1, which the check above
    // already proved sufficient.
    for (int step = 0; step < 12; ++step) {
        const double share = (enough + tooLittle) / 2;
        if (ContrastRatio(Mix(designed, extreme, share), background) >= EnhancedContrast)
            enough = share;
        else
            tooLittle = share;
    }
    return Mix(designed, extreme, enough);
}
