/*
 * Builds the one-row find bar and turns typing, clicks and keys into signals; it does no searching
 * itself. Whoever searches listens to termChanged and reports back through setCount, which drives
 * the counter label and enables the arrows. The buttons and the key filter on the field emit the
 * same signals, so both routes reach the same receivers. The bar starts hidden and appears through
 * open(); closing is a request, and the bar does not hide itself.
 */
#include "find_bar.h"

#include "gui/icons.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

FindBar::FindBar(const QString &namePrefix, int pixelSize, QWidget *parent) : QFrame(parent), m_prefix(namePrefix)
{
    setObjectName(namePrefix + QStringLiteral("_find_bar"));
    setAttribute(Qt::WA_StyledBackground);
    // The type selector matches the class name in the meta-object, so renaming the class means
    // changing this string too. The theme colours are read once, here.
    setStyleSheet(QStringLiteral("FindBar { background: %1; border-radius: 8px; }"
                                 "QToolButton { border: none; border-radius: 4px; background: transparent; }"
                                 "QToolButton:hover { background: %2; }")
                      .arg(cssColor(UiTheme::document().zoomCard), cssColor(UiTheme::document().zoomHovered)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    QFont f = font();
    f.setPixelSize(pixelSize);
    m_field = new QLineEdit(this);
    m_field->setObjectName(namePrefix + QStringLiteral("_find_field"));
    m_field->setPlaceholderText(QStringLiteral("查找"));
    m_field->setAccessibleName(QStringLiteral("查找"));
    m_field->setMaxLength(200);
    m_field->setFont(f);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    m_field->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("结构化面试题目")) + 16);
    m_field->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName(namePrefix + QStringLiteral("_find_count"));
    m_count->setFont(f);
    m_count->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("无匹配结果")) + 4);
    m_count->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(UiTheme::onBackground())));
    m_previous = button(QStringLiteral("find_previous"), QStringLiteral("keyboard_arrow_up"),
                        QStringLiteral("上一个 (Shift+Enter)"));
    m_previous->setAccessibleName(QStringLiteral("上一个"));
    m_next =
        button(QStringLiteral("find_next"), QStringLiteral("keyboard_arrow_down"), QStringLiteral("下一个 (Enter)"));
    m_next->setAccessibleName(QStringLiteral("下一个"));
    m_close = button(QStringLiteral("find_close"), QStringLiteral("close"), QStringLiteral("关闭查找 (Esc)"));
    m_close->setAccessibleName(QStringLiteral("关闭查找"));
    row->addWidget(m_field, 1);
    row->addWidget(m_count);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_close);
    // The trimmed term goes out on each text change, so a space typed after "ab" sends "ab" a
    // second time.
    connect(m_field, &QLineEdit::textChanged, this, [this] { emit termChanged(term()); });
    connect(m_previous, &QToolButton::clicked, this, &FindBar::previousWanted);
    connect(m_next, &QToolButton::clicked, this, &FindBar::nextWanted);
    connect(m_close, &QToolButton::clicked, this, &FindBar::closeWanted);
    // Has to follow the creation of the field, label and arrows, as setCount uses them.
    setCount(-1, 0, false);
    hide();
}

QToolButton *FindBar::button(const QString &name, const QString &icon, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(m_prefix + QStringLiteral("_") + name);
    b->setIcon(MaterialIcons::icon(icon, 20, UiTheme::icon()));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(28, 28);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the focus, and so the typing, in the field.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QString FindBar::term() const
{
    return m_field->text().trimmed();
}

QString FindBar::countText() const
{
    return m_count->text();
}

// `current` is 0-based: setCount(2, 17, false) shows "3 / 17". Without hits the text stays empty
// while a search still runs, so the no-match message waits for its end.
void FindBar::setCount(int current, int count, bool searching)
{
    QString text;
    if (count > 0)
        text = QStringLiteral("%1 / %2").arg(current + 1).arg(count);
    else if (!term().isEmpty() && !searching)
        text = QStringLiteral("无匹配结果");
    // Set before the early return: on the constructor's call the text equals the label's empty
    // one, and the arrows must still be disabled.
    m_previous->setEnabled(count > 0);
    m_next->setEnabled(count > 0);
    if (text == m_count->text())
        return;
    m_count->setText(text);
    m_count->setAccessibleName(text);
    // Read out where the reader's focus is, as a live message would be.
    if (!text.isEmpty() && isVisible()) {
        QAccessibleEvent event(m_count, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FindBar::open()
{
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier; without the mask it would count as
        // neither plain nor Shift and fall through to the field.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool shift = mods == Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F3:
            if (mods != Qt::NoModifier && !shift)
                break;
            if (shift)
                emit previousWanted();
            else
                emit nextWanted();
            // Consumed, so the line edit does not handle the key as well. The arrows' enabled
            // state is not looked at: the signal goes out without hits too.
            return true;
        case Qt::Key_Escape:
            if (mods == Qt::NoModifier) {
                emit closeWanted();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
