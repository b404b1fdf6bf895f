#include "focus_ring.h"

#include "focus_rule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr char kOwnLook[] = "tessaryOwnFocusLook";

FocusRing::Colors &ringColors()
{
    static FocusRing::Colors colors;
    return colors;
}

// The application's style without its dotted focus rectangles; it keeps the ring
// above the control it surrounds.
class FocusLookStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameFocusRect)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Controls get the ring instead; a view's current item a thin line in its colour.
        const bool inView = widget
            && (qobject_cast<const QAbstractItemView *>(widget)
                || qobject_cast<const QAbstractItemView *>(widget->parentWidget()));
        if (!inView || !FocusRing::keyboardMode())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ringColors().ring, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (qobject_cast<const FocusRing *>(widget)) {
            if (hint == SH_FocusFrame_AboveWidget)
                return 1;
            if (hint == SH_FocusFrame_Mask)
                return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

// Watches the whole application's input: key and mouse presses switch the mode,
// focus changes move the ring, Enter on a focused button presses it.
class FocusWatcher : public QObject
{
public:
    static FocusWatcher &instance()
    {
        static auto *watcher = new FocusWatcher;
        return *watcher;
    }

    QPointer<FocusRing> ring;
    bool keyboard = false;

    void follow()
    {
        QWidget *focus = QApplication::focusWidget();
        const bool wanted = keyboard && focus && !focus->isWindow() && (focus->focusPolicy() & Qt::TabFocus)
            && !FocusRing::hasOwnFocusLook(focus) && focus->isVisible();
        if (!wanted) {
            if (ring)
                ring->setWidget(nullptr);
            return;
        }
        // The ring lives in its control's parent, and goes when that goes.
        if (!ring)
            ring = new FocusRing;
        if (ring->widget() != focus)
            ring->setWidget(focus);
        ring->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!keyboard) {
                keyboard = true;
                follow();
            }
            if (pressesButton(watched, key))
                return true;
            break;
        }
        case QEvent::StyleChange:
            // A control that restyles itself under the focus (a segment selected
            // with Space) leaves the frame drawn for its old style: place it anew.
            if (ring && watched == ring->widget())
                QTimer::singleShot(0, ring, [this] {
                    if (!ring)
                        return;
                    ring->setWidget(nullptr);
                    follow();
                });
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (keyboard) {
                keyboard = false;
                follow();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FocusWatcher()
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
    }

    // Qt's push buttons answer Enter only inside a dialog, tool buttons never.
    static bool pressesButton(QObject *watched, QKeyEvent *key)
    {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || isBusy(button)
            || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

void FocusRing::install(const Colors &colors)
{
    ringColors() = colors;
    if (!dynamic_cast<FocusLookStyle *>(QApplication::style()))
        QApplication::setStyle(new FocusLookStyle(QStyleFactory::create(QApplication::style()->name())));
    FocusWatcher::instance().follow();
}

const FocusRing::Colors &FocusRing::colors()
{
    return ringColors();
}

FocusRing *FocusRing::current()
{
    return FocusWatcher::instance().ring;
}

QWidget *FocusRing::target()
{
    FocusRing *ring = current();
    return ring && ring->isVisible() ? ring->widget() : nullptr;
}

bool FocusRing::keyboardMode()
{
    return FocusWatcher::instance().keyboard;
}

void FocusRing::setOwnFocusLook(QWidget *widget, bool own)
{
    widget->setProperty(kOwnLook, own);
}

bool FocusRing::hasOwnFocusLook(const QWidget *widget)
{
    return widget && widget->property(kOwnLook).toBool();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QWidget *target = widget();
    if (!target)
        return;
    // The frame's margin around the control, and where the parent cuts the ring off
    // (a row as wide as its list) the ring moves inside.
    const int width = qMax(1, (this->width() - target->width()) / 2);
    QRect area = rect();
    if (QWidget *parent = parentWidget())
        area &= QRect(mapFrom(parent, QPoint(0, 0)), parent->size());
    if (area.width() <= 2 * width || area.height() <= 2 * width)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Two tones: the ring's colour next to the control and the halo outside it, so
    // that one of them stands out (3:1) from any ground, light or dark.
    const QColor halo = ringColors().halo;
    const qreal inner = halo.isValid() && width >= 2 ? width / 2.0 : width;
    if (inner < width) {
        const qreal outer = width - inner;
        const QRectF haloRect = QRectF(area).adjusted(outer / 2.0, outer / 2.0, -outer / 2.0, -outer / 2.0);
        const qreal haloRadius = qMin<qreal>(4 + inner, haloRect.height() / 2);
        p.setPen(QPen(halo, outer));
        p.drawRoundedRect(haloRect, haloRadius, haloRadius);
    }
    const qreal edge = width - inner / 2.0;
    const QRectF ring = QRectF(area).adjusted(edge, edge, -edge, -edge);
    const qreal radius = qMin<qreal>(4, ring.height() / 2);
    p.setPen(QPen(ringColors().ring, inner));
    p.drawRoundedRect(ring, radius, radius);
}
