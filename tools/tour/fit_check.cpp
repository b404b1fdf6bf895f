/*
 * Measures a laid-out window and returns one line per widget that breaks a rule of fit or look.
 * Each check walks the window's descendants, passes over those hidden within it, and names
 * offenders through pathOf; scrolledContent serves the edge check alone. The checks only read the
 * widgets and keep nothing between calls, so the layout must have settled before they run.
 */
#include "fit_check.h"

#include "theme/ui_kit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

namespace {

// Inside the viewport of a scroll area below `window`: its overflow is scrolled to.
bool scrolledContent(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        // The match is on the viewport itself, so a scroll area's own scroll bars, which lie
        // outside its viewport, are still checked against the window's edge.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
            return true;
    }
    return false;
}

QString pathOf(const QWidget *widget, const QWidget *window)
{
    QStringList names;
    // Prepending while climbing puts the outermost name first; an unnamed QLabel in a child called
    // panel gives panel/QLabel.
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QLatin1Char('/'));
}

} // namespace

QStringList widgetsPastTheEdge(QWidget *window)
{
    QStringList past;
    // A pixel of rounding at the design scale is not content.
    const QRect bounds = window->rect().adjusted(-1, -1, 1, 1);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (scrolledContent(w, window))
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (bounds.contains(r))
            continue;
        // Only the outermost widget that leaves the window is named, not every child of it.
        const QWidget *parent = w->parentWidget();
        // A child is skipped when its parent already sticks out, as the parent has its own turn in
        // this loop. A child that leaves a parent which fits is still named.
        if (parent && parent != window) {
            const QRect pr(parent->mapTo(window, QPoint(0, 0)), parent->size());
            if (!bounds.contains(pr))
                continue;
        }
        past << QStringLiteral("%1 at %2,%3 %4x%5 in a %6x%7 window")
                    .arg(pathOf(w, window))
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(window->width())
                    .arg(window->height());
    }
    return past;
}

QStringList unstyledScrollBars(QWidget *window)
{
    QStringList unstyled;
    for (QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        if (!bar->isVisibleTo(window))
            continue;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar);
        const int thickness = bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
        // Both must match: the extent is what the bar's style asks for, the thickness is what the
        // layout gave it.
        if (extent != kit::kScrollBarExtent || thickness != kit::kScrollBarExtent)
            unstyled << QStringLiteral("%1 is %2 px thick").arg(pathOf(bar, window)).arg(thickness);
    }
    return unstyled;
}

QStringList textsTooSmall(QWidget *window, int minPixels)
{
    QStringList small;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull())
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *field = qobject_cast<QLineEdit *>(w))
            text = field->text().isEmpty() ? field->placeholderText() : field->text();
        // Icon fonts draw glyphs by name, not text to read.
        if (text.trimmed().isEmpty() || w->font().family().contains(QLatin1String("Material Icons")))
            continue;
        const QFont font = w->font();
        // pixelSize() is -1 for a font set in points, so the size is converted: 9 pt at 96 dpi is
        // 9 * 96 / 72 = 12 px.
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * w->logicalDpiY() / 72.0;
        // The 0.01 absorbs rounding in that conversion, so 11.995 px passes a minimum of 12.
        if (pixels + 0.01 < minPixels)
            small << QStringLiteral("%1 \"%2\" is %3 px").arg(pathOf(w, window), text.left(20)).arg(pixels);
    }
    return small;
}
