/*
 * Shows the remaining answer time in large digits and, once the countdown has finished, the time
 * used below them. TimerPanel::showCountdown() is the way in: it passes the seconds to
 * TimerDigits, sets the time-used line and decides what is announced. TimerDigits splits the time
 * into runs of text, and measuring, painting and shownText() all work from those same runs. A
 * screen reader gets the same seconds through an accessible interface whose factory is installed
 * by the first TimerDigits made.
 */
#include "timer_panel.h"

#include "common/app_providers.h"
#include "countdown_logic.h"
#include "gui/accessible.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A screen reader reads the digits as the answer timer, with the time left as its
// value: "剩余14分59秒".
class TimerDigitsAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // A progress bar: the AT-SPI bridge has no role for a countdown clock (it says
    // "unknown"), and a progress bar is read with its value.
    explicit TimerDigitsAccessible(TimerDigits *digits) : QAccessibleWidget(digits, QAccessible::ProgressBar) { }
    // The cast holds because the constructor accepts nothing but a TimerDigits.
    TimerDigits *digits() const { return static_cast<TimerDigits *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the result is a void pointer, and with two base classes the value
        // interface does not start at the same address as the widget interface.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("答题倒计时");
        // The value as minutes and seconds; the description too, for readers that
        // take only a number from the value.
        if (t == QAccessible::Value || t == QAccessible::Description)
            return digits()->spokenText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Goes with the empty setCurrentValue(): a reader may read the time but not change it.
        s.readOnly = true;
        return s;
    }
    QVariant currentValue() const override { return digits()->seconds(); }
    void setCurrentValue(const QVariant &) override { }
    // The range runs from 0 to the full time, so the reported progress falls as the time runs out.
    QVariant maximumValue() const override { return Countdown::kTotalSeconds; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface *timerDigitsFactory(const QString &className, QObject *object)
{
    // Qt tries the class names up the inheritance chain, so a subclass of TimerDigits matches as
    // well. The name is a plain string: renaming the class without changing it here would silently
    // lose the interface. A null result leaves the object to other factories.
    if (className == QLatin1String("TimerDigits") && object && object->isWidgetType())
        return new TimerDigitsAccessible(static_cast<TimerDigits *>(object));
    return nullptr;
}

} // namespace

TimerDigits::TimerDigits(QWidget *parent) : QWidget(parent)
{
    // A static initialiser runs once per process, so further TimerDigits do not install the
    // factory again.
    static const bool described = [] {
        QAccessible::installFactory(timerDigitsFactory);
        return true;
    }();
    Q_UNUSED(described);
    m_digitFont = QFont(QStringLiteral("Anton-Regular"));
    m_digitFont.setPixelSize(adapter().f(40));
    m_digitFont.setWeight(QFont::Bold);
    m_spaceFont = m_digitFont;
    // Used for the gaps inside the pairs only. The larger size, 54 against 40 before scaling,
    // makes them wider than a space in the digit font.
    m_spaceFont.setPixelSize(adapter().f(54));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString TimerDigits::spokenText() const
{
    // No leading zeros here, unlike the drawn digits: 65 seconds is spoken as 1 minute 5 seconds.
    return QStringLiteral("剩余%1分%2秒").arg(m_seconds / 60).arg(m_seconds % 60);
}

QString TimerDigits::twoDigits(int value)
{
    // Two is a minimum width: 5 becomes "05", while 100 stays "100".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QList<TimerDigits::Run> TimerDigits::runs() const
{
    const QString minutes = twoDigits(m_seconds / 60);
    const QString seconds = twoDigits(m_seconds % 60);
    // 899 seconds gives "1", gap, "4", " : ", "5", gap, "9". The colon run counts as text although
    // it holds spaces, so it is drawn and measured in the digit font. mid(1) keeps the rest of a
    // minute count longer than two digits.
    return {{minutes.left(1), false},       {QStringLiteral(" "), true}, {minutes.mid(1), false},
            {QStringLiteral(" : "), false}, {seconds.left(1), false},    {QStringLiteral(" "), true},
            {seconds.mid(1), false}};
}

void TimerDigits::setSeconds(int remainingSeconds)
{
    if (remainingSeconds == m_seconds)
        return;
    // Compared before m_seconds changes. 900 to 899 goes from minute 15 to 14 and is reported, 899
    // to 898 is not.
    const bool newMinute = remainingSeconds / 60 != m_seconds / 60;
    m_seconds = remainingSeconds;
    // Told at each new minute, not at every tick: a reader would speak each second.
    if (newMinute) {
        QAccessibleValueChangeEvent changed(this, m_seconds);
        QAccessible::updateAccessibility(&changed);
    }
    // Digits can differ in width, so a new time can change sizeHint().
    updateGeometry();
    update();
}

QString TimerDigits::shownText() const
{
    QString text;
    for (const Run &run : runs())
        text += run.text;
    return text;
}

QSize TimerDigits::sizeHint() const
{
    const QFontMetrics digits(m_digitFont);
    const QFontMetrics spaces(m_spaceFont);
    int width = 0;
    for (const Run &run : runs())
        width += (run.space ? spaces : digits).horizontalAdvance(run.text);
    // The gap font counts towards the height too, matching the shared baseline in paintEvent().
    return {width, qMax(digits.height(), spaces.height())};
}

void TimerDigits::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics digits(m_digitFont);
    const QFontMetrics spaces(m_spaceFont);
    // One baseline for every run, as in a line of mixed sizes.
    const int ascent = qMax(digits.ascent(), spaces.ascent());
    const int descent = qMax(digits.descent(), spaces.descent());
    // Centres the combined line height. For a height of 100, ascent 50 and descent 14 the baseline
    // is (100 - 64) / 2 + 50 = 68.
    const int baseline = (height() - ascent - descent) / 2 + ascent;
    // Negative when the widget is narrower than the text, which then is cut equally on both sides.
    int x = (width() - sizeHint().width()) / 2;
    p.setPen(UiTheme::interview().timerTitle);
    for (const Run &run : runs()) {
        if (run.space) {
            // A gap draws nothing and only moves the pen on, by the same width sizeHint() counted.
            x += spaces.horizontalAdvance(run.text);
            continue;
        }
        p.setFont(m_digitFont);
        p.drawText(QPoint(x, baseline), run.text);
        x += digits.horizontalAdvance(run.text);
    }
}

QString TimerPanel::timeUsedText(int totalSeconds, int remainingSeconds)
{
    // With 900 in total and 835 remaining, 65 seconds were used, shown as 1 minute 5 seconds.
    const int used = totalSeconds - remainingSeconds;
    return QStringLiteral("本次共用时%1分%2秒").arg(used / 60).arg(used % 60);
}

TimerPanel::TimerPanel(int width, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timer_panel"));
    const qreal radius = adapter().getAdaptiveWidth(2);
    auto *outer = new kit::RoundedBox(UiTheme::card(), radius, radius, radius, radius, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(outer);
    // The width is used as passed in, while the height is scaled by the adapter.
    setFixedSize(width, adapter().h(476));

    auto *column = new QVBoxLayout(outer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(adapter().h(16));
    auto *title = new QLabel(QStringLiteral("答题时间"), outer);
    title->setObjectName(QStringLiteral("timer_title"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(adapter().f(30));
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, UiTheme::interview().timerTitle);
    title->setPalette(titlePalette);
    column->addWidget(title);
    column->addSpacing(adapter().h(8));

    auto *inner = new kit::RoundedBox(UiTheme::interview().timerGround, radius, radius, radius, radius, outer);
    inner->setObjectName(QStringLiteral("timer_box"));
    column->addWidget(inner, 1);
    auto *content = new QVBoxLayout(inner);
    const int margin = adapter().f(16);
    content->setContentsMargins(margin, margin, margin, margin);
    content->setSpacing(0);
    m_digits = new TimerDigits(inner);
    m_digits->setObjectName(QStringLiteral("timer_digits"));
    content->addWidget(m_digits);
    m_timeUsed = new QLabel(inner);
    m_timeUsed->setObjectName(QStringLiteral("time_used"));
    m_timeUsed->setAlignment(Qt::AlignCenter);
    QFont usedFont(QStringLiteral("PingFang SC"));
    usedFont.setPixelSize(adapter().f(18));
    m_timeUsed->setFont(usedFont);
    QPalette usedPalette = m_timeUsed->palette();
    usedPalette.setColor(QPalette::WindowText, UiTheme::interview().timerUsed);
    m_timeUsed->setPalette(usedPalette);
    // A hidden label takes no room in the layout. showCountdown() reveals it when the countdown
    // has finished.
    m_timeUsed->hide();
    content->addWidget(m_timeUsed);
    content->addSpacing(adapter().h(20));
    content->addStretch(1);
}

void TimerPanel::showCountdown(const Countdown &countdown)
{
    // Must be read before setSeconds() replaces it. It starts at 0, so the first time shown never
    // looks like a tick down.
    const int before = m_digits->seconds();
    const int now = countdown.remainingSeconds();
    m_digits->setSeconds(now);
    // The minute marks of a running answer are heard; the last minute has its own
    // warning (a toast).
    if (countdown.isRunning() && now < before && now % 60 == 0 && now / 60 > 1)
        announce(m_digits, minuteMarkText(now / 60));
    // Read before setVisible() below, so only the change from hidden to shown is announced.
    // isVisibleTo() looks at the label's state within the panel, even while the panel itself is
    // hidden.
    const bool appears = countdown.isFinished() && !m_timeUsed->isVisibleTo(this);
    if (countdown.isFinished())
        m_timeUsed->setText(timeUsedText(countdown.totalSeconds(), countdown.remainingSeconds()));
    // Also hides the line again when a countdown that is not finished is shown.
    m_timeUsed->setVisible(countdown.isFinished());
    // The time used, when the teacher stops the answer, is heard at once.
    if (appears)
        announce(m_timeUsed, m_timeUsed->text());
}

QString TimerPanel::minuteMarkText(int minutes)
{
    return QStringLiteral("答题时间还剩%1分钟").arg(minutes);
}
