#include "toast.h"

#include "accessible.h"
#include "elided_label.h"
#include "icons.h"
#include "navigator.h"
#include "toolkit/screen_text.h"
#include "toolkit/timings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The rounded, translucent box behind a toast's content, with its soft shadow
// painted inside its own rectangle: a graphics effect drew the box blank over the
// watermark on X11 and left its shadow behind when the box went.
class ToastBox : public QWidget
{
public:
    ToastBox(QWidget *parent, QColor fill, QColor shadowRing, qreal radius, int shadow)
        : QWidget(parent), m_fill(fill), m_shadowRing(shadowRing), m_radius(radius), m_shadow(shadow)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(m_shadow, m_shadow, -m_shadow, -m_shadow);
        QPainterPath box;
        box.addRoundedRect(body, m_radius, m_radius);
        // Rings that widen and fade outwards, a little below the box, read as a blur;
        // they stop at the box so that its own fill stays as light as designed.
        for (int i = m_shadow; i > 0; --i) {
            QPainterPath ring;
            ring.addRoundedRect(body.adjusted(-i, -i + kShadowDrop, i, i + kShadowDrop).intersected(QRectF(rect())),
                                m_radius + i, m_radius + i);
            p.fillPath(ring.subtracted(box), m_shadowRing);
        }
        p.fillPath(box, m_fill);
    }

private:
    static constexpr int kShadowDrop = 3;
    QColor m_fill;
    QColor m_shadowRing;
    qreal m_radius;
    int m_shadow;
};

constexpr int kHintMarginX = 36;
constexpr int kHintMarginY = 26;
constexpr int kHintIcon = 24;
constexpr int kHintGap = 12;
constexpr int kHintFont = 18;
constexpr int kOuterMargin = 24;
constexpr int kHintShadow = 12;

} // namespace

Toast &Toast::instance()
{
    static Toast *toast = new Toast;
    return *toast;
}

Toast::Toast()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Toast::closeAll);
    // New routes are raised above everything in the host; keep the toast on top.
    connect(&Navigator::instance(), &Navigator::routesChanged, this, [this] {
        if (m_box)
            m_box->raise();
    });
}

void Toast::attach(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

QWidget *Toast::widget() const
{
    return m_box;
}

void Toast::showHint(const QString &text)
{
    show(text, Kind::Hint, timings().toast.hintMs);
}

void Toast::showPlain(const QString &text)
{
    show(text, Kind::Plain, timings().toast.plainMs);
}

void Toast::closeAll()
{
    m_timer.stop();
    if (m_box) {
        // Nothing of the box is on the call stack here, so it can go at once; its
        // parent repaints what it covered, shadow included.
        delete m_box.data();
        m_box = nullptr;
    }
    if (m_showing) {
        m_showing = false;
        emit closed();
    }
}

void Toast::show(const QString &fullText, Kind kind, int durationMs)
{
    // Toasts often carry a service's message: cut before any layout.
    const QString text = screenText(fullText);
    // One at a time: a new toast replaces whatever is on screen at once.
    closeAll();
    m_text = text;
    m_kind = kind;
    m_showing = true;
    m_timer.start(durationMs);

    if (m_window) {
        const bool hint = kind == Kind::Hint;
        auto *box = new ToastBox(m_window, hint ? m_colors.hintFill : m_colors.plainFill, m_colors.shadow, hint ? 8 : 6,
                                 hint ? kHintShadow : 0);
        box->setObjectName(QStringLiteral("toast"));
        // A live message: screen readers speak it where the student's focus stays.
        assignAccessibleRole(box, QAccessible::AlertMessage);
        box->setAccessibleName(text);
        auto *row = new QHBoxLayout(box);
        row->setSpacing(kHintGap);
        auto *label = new ElidedLabel(text, box);
        label->setObjectName(QStringLiteral("toast_text"));
        label->setColor(m_colors.text);
        label->setAlignment(Qt::AlignCenter);
        QFont font(QStringLiteral("PingFang SC"));
        if (hint) {
            row->setContentsMargins(kHintMarginX + kHintShadow, kHintMarginY + kHintShadow, kHintMarginX + kHintShadow,
                                    kHintMarginY + kHintShadow);
            row->addWidget(new IconLabel(QStringLiteral("info_outline"), kHintIcon, m_colors.text, box));
            font.setPixelSize(kHintFont);
            label->setMaxLines(2);
        } else {
            row->setContentsMargins(16, 8, 16, 8);
            font.setPixelSize(14);
            label->setMaxLines(3);
        }
        font.setWeight(QFont::Normal);
        label->setFont(font);
        row->addWidget(label, 0, Qt::AlignVCenter);
        m_box = box;
        place();
        box->show();
        box->raise();
        announceAlert(box);
    }
    emit shown(text, kind);
}

void Toast::place()
{
    if (!m_box || !m_window)
        return;
    const int chrome = m_kind == Kind::Hint ? 2 * (kHintMarginX + kHintShadow) + kHintIcon + kHintGap : 32;
    if (auto *label = m_box->findChild<ElidedLabel *>())
        label->setMaxTextWidth(qMax(40, m_window->width() - 2 * kOuterMargin - chrome));
    m_box->adjustSize();
    const QSize size = m_box->sizeHint().boundedTo(m_window->size() - QSize(2 * kOuterMargin, 2 * kOuterMargin));
    m_box->resize(size);
    const int x = (m_window->width() - size.width()) / 2;
    // The styled hint sits in the middle, the plain toast low in the window.
    const int y =
        m_kind == Kind::Hint ? (m_window->height() - size.height()) / 2 : int(m_window->height() * 0.9) - size.height();
    m_box->move(x, y);
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
