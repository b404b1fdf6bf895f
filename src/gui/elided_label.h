#pragma once
#include <QWidget>

// Text that wraps to at most `maxLines` lines and ends in an ellipsis when cut.
// Its size hint is as narrow as its content, up to the widest it may grow.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setMaxLines(int lines);
    void setMaxTextWidth(int px);
    void setAlignment(Qt::Alignment alignment);
    void setColor(const QColor &color);
    void setLineHeight(qreal factor);
    // True when the last layout had to cut the text.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout
    {
        QStringList lines;
        QList<qreal> widths;
        bool elided = false;
    };
    Layout layoutFor(int width) const;
    qreal lineSpacing() const;

    QString m_text;
    int m_maxLines = 1;
    int m_maxTextWidth = 100000;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_color;
    qreal m_lineHeight = 0; // 0: the font's own
};
