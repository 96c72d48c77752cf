#include "ReadableText.h"

#include "Contrast.h"

#include <QEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// A text colour that the layout or the window's code set on a widget, and the colour shown
// for it.
struct FixedColour {
    QWidget* Widget;
    QPalette::ColorRole Text;
    QColor Designed;
    QColor Shown;
};

QPalette::ColorRole BackgroundOf(const QWidget* widget, QPalette::ColorRole text) {
    switch (text) {
    case QPalette::Text:
        return QPalette::Base;
    case QPalette::ButtonText:
        return QPalette::Button;
    default:
        return widget->backgroundRole();
    }
}

class TextColourKeeper : public QObject {
public:
    explicit TextColourKeeper(QWidget* window) : QObject(window) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            bool fixed = false;
            for (QPalette::ColorRole text :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                if (widget->palette().isBrushSet(QPalette::Active, text)) {
                    const QColor designed = widget->palette().color(QPalette::Active, text);
                    colours.push_back({widget, text, designed, designed});
                    fixed = true;
                }
            if (fixed)
                widget->installEventFilter(this);
        }
        for (FixedColour& colour : colours)
            Apply(colour);
    }

    // A widget hears of a new palette once its own is resolved against its parents'.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            for (FixedColour& colour : colours)
                if (colour.Widget == watched)
                    Apply(colour);
        return false;
    }

private:
    static void Apply(FixedColour& colour) {
        QPalette palette = colour.Widget->palette();
        const QColor current = palette.color(QPalette::Active, colour.Text);
        if (current != colour.Shown)
            colour.Designed = current; // the window's code chose another colour
        const QColor background = palette.color(BackgroundOf(colour.Widget, colour.Text));
        colour.Shown = ReadableColour(colour.Designed, background, palette);
        if (current == colour.Shown)
            return; // also ends the change event that setting it sends
        palette.setColor(colour.Text, colour.Shown);
        colour.Widget->setPalette(palette);
    }

    std::vector<FixedColour> colours;
};

} // namespace

void KeepTextReadable(QWidget* window) {
    new TextColourKeeper(window);
}
