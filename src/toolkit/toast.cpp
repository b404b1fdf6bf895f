#include "toast.h"

#include "elided_label.h"
#include "icons.h"
#include "navigator.h"
#include "screen_text.h"
#include "timings.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The rounded, translucent box behind a toast's content.
class ToastBox : public QWidget
{
public:
    ToastBox(QWidget *parent, QColor fill, qreal radius) : QWidget(parent), m_fill(fill), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    qreal m_radius;
};

constexpr int kHintMarginX = 36;
constexpr int kHintMarginY = 26;
constexpr int kHintIcon = 24;
constexpr int kHintGap = 12;
constexpr int kHintFont = 18;
constexpr int kOuterMargin = 24;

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
    show(text, Kind::Hint, timings().hintToastMs);
}

void Toast::showPlain(const QString &text)
{
    show(text, Kind::Plain, timings().plainToastMs);
}

void Toast::closeAll()
{
    m_timer.stop();
    if (m_box) {
        // The shadow reaches beyond the box: repaint that margin too, or a ghost of
        // the toast stays on screen.
        const QRect area = m_box->geometry().adjusted(-24, -24, 24, 24);
        QWidget *window = m_box->parentWidget();
        // Nothing of the box is on the call stack here, so it can go at once.
        delete m_box.data();
        if (window)
            window->update(area);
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
        auto *box = new ToastBox(m_window, hint ? QColor(0, 0, 0, 191) : QColor(0, 0, 0, 166), hint ? 8 : 6);
        box->setObjectName(QStringLiteral("toast"));
        auto *row = new QHBoxLayout(box);
        row->setSpacing(kHintGap);
        auto *label = new ElidedLabel(text, box);
        label->setObjectName(QStringLiteral("toast_text"));
        label->setColor(Qt::white);
        label->setAlignment(Qt::AlignCenter);
        QFont font(QStringLiteral("PingFang SC"));
        if (hint) {
            row->setContentsMargins(kHintMarginX, kHintMarginY, kHintMarginX, kHintMarginY);
            row->addWidget(new IconLabel(QStringLiteral("info_outline"), kHintIcon, Qt::white, box));
            font.setPixelSize(kHintFont);
            label->setMaxLines(2);
            auto *shadow = new QGraphicsDropShadowEffect(box);
            shadow->setColor(QColor(0, 0, 0, 128));
            shadow->setOffset(0, 3);
            shadow->setBlurRadius(10 + 2 * 2);
            box->setGraphicsEffect(shadow);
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
    }
    emit shown(text, kind);
}

void Toast::place()
{
    if (!m_box || !m_window)
        return;
    const int chrome = m_kind == Kind::Hint ? 2 * kHintMarginX + kHintIcon + kHintGap : 32;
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
