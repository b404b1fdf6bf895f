#include "work_content_field.h"

#include "gui/accessible.h"
#include "gui/focus_ring.h"
#include "theme/ui_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QValidator>

namespace {

constexpr int kBoxHeight = 56;
constexpr int kTop = 8;      // room above the box for the floating label
constexpr int kPadding = 14; // text inset from the box's sides
constexpr int kRadius = 4;
constexpr int kTextPx = 16;
constexpr int kSmallPx = 12;
constexpr int kHelperGap = 4;

// Index just past the code point that starts at `i`.
qsizetype nextIndex(const QString &text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return i + 2;
    return i + 1;
}

// The first `count` code points of `text`.
QString leftChars(const QString &text, int count)
{
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i = nextIndex(text, i);
    return text.left(i);
}

QColor greyText()
{
    return UiTheme::icon();
}

} // namespace

// Refuses typing past the limit. Text inserted into a field that still has room is
// cut to what fits; a field already at (or past) the limit takes no more. Text set
// by the program passes unchanged.
class LengthLimit : public QValidator
{
public:
    LengthLimit(int maxChars, QObject *parent) : QValidator(parent), m_max(maxChars) { }

    bool programmatic = false;
    QString previous;

    State validate(QString &input, int &pos) const override
    {
        const int count = WorkContentField::charCount(input);
        if (programmatic || count <= m_max || count <= WorkContentField::charCount(previous))
            return Acceptable;
        if (WorkContentField::charCount(previous) >= m_max)
            return Invalid;
        // Keep the text after the cursor and cut the inserted text before it.
        const QString after = input.mid(pos);
        const int room = m_max - WorkContentField::charCount(after);
        if (room < 0)
            return Invalid;
        const QString before = leftChars(input.left(pos), room);
        input = before + after;
        pos = int(before.size());
        return Acceptable;
    }

private:
    int m_max;
};

WorkContentField::WorkContentField(const QString &label, const QString &hint, int maxChars, QWidget *parent)
    : QWidget(parent), m_label(label), m_hint(hint), m_maxChars(maxChars)
{
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Its outline thickens in the primary colour on focus: no second ring around it.
    FocusRing::setOwnFocusLook(m_edit);
    // The label and hint are painted: name the edit for screen readers.
    m_edit->setAccessibleName(label);
    m_edit->setAccessibleDescription(hint);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                              .arg(UiTheme::onBackground().name()));
    QFont f = m_edit->font();
    f.setPixelSize(kTextPx);
    m_edit->setFont(f);
    m_limit = new LengthLimit(maxChars, this);
    m_edit->setValidator(m_limit);
    m_edit->installEventFilter(this);

    QFont small = font();
    small.setPixelSize(kSmallPx);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("work_content_error"));
    m_message->setFont(small);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("work_content_counter"));
    m_counter->setFont(small);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_limit->previous = text;
        refresh();
    });
    // The message judged the text of the last save; once the student edits it, it no
    // longer applies (the next save judges again). The outline is red exactly while
    // the message shows, so the two never disagree; the counter turns red by itself
    // past the limit.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { setErrorText(QString()); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    refresh();
}

WorkContentField::~WorkContentField()
{
    // The line edit announces changes while it is taken apart; nothing here should hear them.
    disconnect(m_edit, nullptr, this, nullptr);
    m_edit->removeEventFilter(this);
}

int WorkContentField::charCount(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i = nextIndex(text, i))
        ++count;
    return count;
}

void WorkContentField::setText(const QString &text)
{
    m_limit->programmatic = true;
    m_edit->setText(text);
    m_limit->programmatic = false;
}

void WorkContentField::setErrorText(const QString &message)
{
    m_error = message;
    refresh();
    // The message under the field is heard at once, as a toast is.
    if (!message.isEmpty())
        announceAlert(m_message);
}

QSize WorkContentField::sizeHint() const
{
    return {320, kTop + kBoxHeight + kHelperGap + QFontMetrics(m_counter->font()).height() + 2};
}

QSize WorkContentField::minimumSizeHint() const
{
    return {160, sizeHint().height()};
}

QRect WorkContentField::boxRect() const
{
    return QRect(1, kTop, width() - 2, kBoxHeight);
}

bool WorkContentField::labelFloats() const
{
    return m_edit->hasFocus() || !m_edit->text().isEmpty();
}

void WorkContentField::refresh()
{
    const int count = charCount(m_edit->text());
    const bool over = count > m_maxChars;
    m_counter->setText(QStringLiteral("%1/%2").arg(count).arg(m_maxChars));
    QPalette counterPalette = m_counter->palette();
    counterPalette.setColor(QPalette::WindowText, over ? UiTheme::error() : greyText());
    m_counter->setPalette(counterPalette);
    m_message->setText(m_error);
    m_message->setVisible(!m_error.isEmpty());
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, UiTheme::error());
    m_message->setPalette(messagePalette);
    // The hint shows in the field only while the label has moved out of its way.
    m_edit->setPlaceholderText(m_edit->hasFocus() && m_edit->text().isEmpty() ? m_hint : QString());
    update();
}

void WorkContentField::resizeEvent(QResizeEvent *)
{
    const QRect box = boxRect();
    const int editHeight = m_edit->sizeHint().height();
    m_edit->setGeometry(box.left() + kPadding, box.top() + (box.height() - editHeight) / 2, box.width() - 2 * kPadding,
                        editHeight);
    const int helperTop = box.bottom() + 1 + kHelperGap;
    const int helperHeight = QFontMetrics(m_counter->font()).height() + 2;
    const int counterWidth = QFontMetrics(m_counter->font()).horizontalAdvance(QStringLiteral("000/000")) + 4;
    m_counter->setGeometry(box.right() - kPadding - counterWidth + 1, helperTop, counterWidth, helperHeight);
    m_message->setGeometry(box.left() + kPadding, helperTop, box.width() - 3 * kPadding - counterWidth, helperHeight);
}

bool WorkContentField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refresh();
    return QWidget::eventFilter(watched, event);
}

void WorkContentField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_edit->hasFocus();
    const bool error = !m_error.isEmpty();
    const QColor accent = error ? UiTheme::error() : (focused ? UiTheme::primary() : UiTheme::tools().fieldOutline);
    const qreal stroke = focused ? 2.0 : 1.0;
    const QRectF box = QRectF(boxRect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);

    QFont labelFont = font();
    if (labelFloats()) {
        labelFont.setPixelSize(kSmallPx);
        const QFontMetrics fm(labelFont);
        const qreal labelLeft = box.left() + kPadding - 2;
        const qreal labelWidth = fm.horizontalAdvance(m_label) + 8;
        // The outline, open where the label sits on it.
        QPainterPath open;
        open.addRect(QRectF(rect()));
        QPainterPath gap;
        gap.addRect(QRectF(labelLeft, box.top() - stroke - 1, labelWidth, 2 * stroke + 2));
        p.save();
        p.setClipPath(open.subtracted(gap));
        p.setPen(QPen(accent, stroke));
        p.drawRoundedRect(box, kRadius, kRadius);
        p.restore();
        p.setFont(labelFont);
        p.setPen(error ? UiTheme::error() : (focused ? UiTheme::primary() : greyText()));
        p.drawText(QRectF(labelLeft + 4, box.top() - fm.height() / 2.0, labelWidth, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_label);
    } else {
        p.setPen(QPen(accent, stroke));
        p.drawRoundedRect(box, kRadius, kRadius);
        labelFont.setPixelSize(kTextPx);
        p.setFont(labelFont);
        p.setPen(error ? UiTheme::error() : greyText());
        p.drawText(box.adjusted(kPadding + 1, 0, -kPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }
}
