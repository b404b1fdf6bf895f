#pragma once
#include <QWidget>

// Holds one column widget, centred, as wide as this widget allows up to a maximum;
// its height follows the column's height for that width (for scroll areas).
class CentredColumn : public QWidget
{
    Q_OBJECT
public:
    CentredColumn(QWidget *column, int maxWidth, QMargins padding, QWidget *parent = nullptr);

    QWidget *column() const { return m_column; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    int columnWidth(int width) const;
    int columnHeight(int columnWidth) const;
    void place();

    QWidget *m_column;
    int m_maxWidth;
    QMargins m_padding;
};
