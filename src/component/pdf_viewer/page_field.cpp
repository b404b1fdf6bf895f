/*
 * One line edit that serves as counter and as input. setPage() stores the numbers, and
 * showCounter() writes them out while the field is not being edited. Gaining focus swaps the
 * counter for the bare page number; losing it brings the counter back and drops what was typed.
 */
#include "page_field.h"

#include "theme/theme_util.h"
#include "theme/ui_theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

PageField::PageField(const QString &objectName, int pixelSize, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setAccessibleName(QStringLiteral("页码"));
    setAccessibleDescription(QStringLiteral("输入页码后按回车跳转"));
    setToolTip(QStringLiteral("页码（Ctrl+G 跳转）"));
    setAlignment(Qt::AlignCenter);
    // The limit also cuts text set by code; "00000 / 00000" takes 13 characters.
    setMaxLength(16);
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setStyleSheet(
        QStringLiteral("PageField { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                       " padding: 1px 4px; }")
            .arg(cssColor(UiTheme::document().zoomCard), cssColor(UiTheme::onBackground()), cssColor(UiTheme::border()))
            .arg(pixelSize / 2));
    // Wide enough for the longest counter, so the field keeps its width while reading.
    setFixedWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("00000 / 00000")) + 12);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        const int wanted = typedPage(text());
        if (wanted >= 0)
            emit pageRequested(wanted);
        else
            showCounter();
    });
    showCounter();
}

int PageField::typedPage(const QString &text)
{
    // "12 / 300" gives 12, so Enter works on the full counter too. Empty text, a negative number
    // or one too large for an int gives -1, while 0 passes.
    const QString number = text.section(QLatin1Char('/'), 0, 0).trimmed();
    bool ok = false;
    const int page = number.toInt(&ok);
    return ok && page >= 0 ? page : -1;
}

void PageField::setPage(int page, int count)
{
    // Stored before setEnabled: disabling a focused field moves the focus away, and focusOutEvent
    // then shows these values.
    m_page = page;
    m_count = count;
    setEnabled(count > 0);
    // Text being typed is left alone; the new numbers appear when the focus goes.
    if (!hasFocus())
        showCounter();
}

void PageField::showCounter()
{
    setText(m_count > 0 ? QStringLiteral("%1 / %2").arg(m_page).arg(m_count) : QString());
}

void PageField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The number alone, selected, so that typing replaces it.
    setText(m_count > 0 ? QString::number(m_page) : QString());
    selectAll();
    // A click places the cursor after this: select again once it has.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

void PageField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showCounter();
}

void PageField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        showCounter();
        emit cancelled();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
