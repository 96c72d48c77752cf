#include "ReadableText.h"

#include "Contrast.h"

#include <QEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// A text colour that the layout set on a widget, with the role it is drawn on.
struct FixedColour {
    QWidget* Widget;
    QPalette::ColorRole Text;
    QColor Designed;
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
            for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                if (widget->palette().isBrushSet(QPalette::Active, text)) {
                    colours.push_back({widget, text, widget->palette().color(QPalette::Active, text)});
                    fixed = true;
                }
            if (fixed)
                widget->installEventFilter(this);
        }
        for (const FixedColour& colour : colours)
            Apply(colour);
    }

    // A widget hears of a new palette once its own is resolved against its parents'.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            for (const FixedColour& colour : colours)
                if (colour.Widget == watched)
                    Apply(colour);
        return false;
    }

private:
    static void Apply(const FixedColour& colour) {
        QPalette palette = colour.Widget->palette();
        const QColor background = palette.color(BackgroundOf(colour.Widget, colour.Text));
        const QColor shown = ReadableColour(colour.Designed, background, palette);
        if (palette.color(QPalette::Active, colour.Text) == shown)
            return; // also ends the change event that setting it sends
        palette.setColor(colour.Text, shown);
        colour.Widget->setPalette(palette);
    }

    std::vector<FixedColour> colours;
};

} // namespace

void KeepTextReadable(QWidget* window) {
    new TextColourKeeper(window);
}
