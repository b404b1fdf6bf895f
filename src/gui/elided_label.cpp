#include "elided_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ElidedLabel::setMaxLines(int lines)
{
    m_maxLines = qMax(1, lines);
    updateGeometry();
    update();
}

void ElidedLabel::setMaxTextWidth(int px)
{
    m_maxTextWidth = qMax(1, px);
    updateGeometry();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ElidedLabel::setLineHeight(qreal factor)
{
    m_lineHeight = factor;
    updateGeometry();
    update();
}

qreal ElidedLabel::lineSpacing() const
{
    const QFontMetricsF fm(font());
    if (m_lineHeight <= 0)
        return fm.height();
    const qreal size = font().pixelSize() > 0 ? font().pixelSize() : fm.height();
    return size * m_lineHeight;
}

ElidedLabel::Layout ElidedLabel::layoutFor(int width) const
{
    Layout result;
    const QFontMetricsF fm(font());
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs[p], font());
        layout.beginLayout();
        int start = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            start = line.textStart();
            const bool lastAllowed = result.lines.size() == m_maxLines - 1;
            const bool moreText =
                line.textStart() + line.textLength() < paragraphs[p].size() || p + 1 < paragraphs.size();
            if (lastAllowed && moreText) {
                const QString rest = paragraphs.mid(p).join(QLatin1Char(' ')).mid(start);
                const QString cut = fm.elidedText(rest, Qt::ElideRight, width);
                result.lines << cut;
                result.widths << fm.horizontalAdvance(cut);
                result.elided = true;
                layout.endLayout();
                return result;
            }
            const QString text = paragraphs[p].mid(line.textStart(), line.textLength());
            result.lines << text;
            result.widths << line.naturalTextWidth();
        }
        layout.endLayout();
        if (paragraphs[p].isEmpty()) {
            result.lines << QString();
            result.widths << 0;
        }
    }
    return result;
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF fm(font());
    qreal natural = 0;
    for (const QString &line : m_text.split(QLatin1Char('\n')))
        natural = qMax(natural, fm.horizontalAdvance(line));
    const int width = qMin(int(std::ceil(natural)) + 1, m_maxTextWidth);
    return {width, heightForWidth(width)};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(lineSpacing()))};
}

int ElidedLabel::heightForWidth(int width) const
{
    const Layout l = layoutFor(qMax(1, width));
    return int(std::ceil(lineSpacing() * qMax<qsizetype>(1, l.lines.size())));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const Layout l = layoutFor(qMax(1, width()));
    const qreal spacing = lineSpacing();
    const qreal total = spacing * l.lines.size();
    qreal y = 0;
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - total;
    const QFontMetricsF fm(font());
    for (int i = 0; i < l.lines.size(); ++i) {
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - l.widths[i]) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - l.widths[i];
        const qreal baseline = y + (spacing - fm.height()) / 2 + fm.ascent();
        p.drawText(QPointF(x, baseline), l.lines[i]);
        y += spacing;
    }
}

bool ElidedLabel::isElided() const
{
    return layoutFor(qMax(1, width())).elided;
}

void ElidedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
