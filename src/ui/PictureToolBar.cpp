/*
 * Gives a tool bar a proxy style without margins and watches its children. Each button that has an
 * action is fitted, whether it exists now or is added later.
 */
#include "PictureToolBar.h"

#include <QChildEvent>
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// The desktop's style less the margins around the tool bar's buttons and inside them, which
// would cut the bottom off pictures as high as the bar.
class EdgeToEdgeStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        // Zero margins let buttons as high as the icon size fill the bar's height.
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemMargin:
            return 0;
        case PM_DefaultFrameWidth:
            // Only tool buttons lose their frame; other widgets on the bar keep the style's frame
            // width.
            if (qobject_cast<const QToolButton*>(widget))
                return 0;
            break;
        default:
            break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class PictureButtons : public QObject {
public:
    // As a child of the tool bar, this object and the style it owns are destroyed together with
    // the bar.
    explicit PictureButtons(QToolBar* toolBar) : QObject(toolBar), toolBar(toolBar) {
        toolBar->setStyle(&style);
        toolBar->installEventFilter(this);
        for (QToolButton* button : toolBar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            Fit(button);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // ChildPolished reaches the filter for buttons added after construction, once they are set
        // up.
        if (watched == toolBar && event->type() == QEvent::ChildPolished)
            if (auto* button =
                    qobject_cast<QToolButton*>(static_cast<QChildEvent*>(event)->child()))
                Fit(button);
        // Tool-tip events on fitted buttons are swallowed, while every event of the bar itself
        // passes on.
        return watched != toolBar && event->type() == QEvent::ToolTip; // no hints
    }

private:
    void Fit(QToolButton* button) {
        // The style check also stops a second fitting from installing the filter twice.
        if (!button->defaultAction() || button->style() == &style)
            return; // the bar's own extension button, or one already fitted
        button->setStyle(&style);
        const int side = toolBar->iconSize().height();
        // A button with a menu arrow gets the arrow's width on top of the square.
        const int menuArrow =
            button->popupMode() == QToolButton::MenuButtonPopup
                ? style.pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button)
                : 0;
        button->setFixedSize(side + menuArrow, side);
        button->setAccessibleDescription(button->defaultAction()->statusTip());
        button->installEventFilter(this);
    }

    QToolBar* toolBar;
    EdgeToEdgeStyle style;
};

} // namespace

void MakePictureToolBar(QToolBar* toolBar) {
    new PictureButtons(toolBar);
}
