#pragma once
// A one-line text field in the outlined style: a rounded outline with a label that
// sits inside while the field is empty and unfocused and floats into a gap of the
// outline otherwise; the hint shows only while the label floats over an empty field.
#include <QWidget>

class QLineEdit;

class OutlinedField : public QWidget
{
    Q_OBJECT
public:
    // Lengths in pixels, already scaled to the design size.
    struct Metrics
    {
        int fontPx = 14;
        int paddingX = 12;
        int paddingY = 16;
        qreal radius = 4;
        qreal focusedBorder = 2;
    };

    OutlinedField(const QString &label, const QString &hint, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    void setMetrics(const Metrics &metrics);
    bool labelFloats() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int topInset() const;
    void placeEdit();
    void updateHint();
    QFont labelFont(bool floating) const;

    QLineEdit *m_edit;
    QString m_label;
    QString m_hint;
    Metrics m_metrics;
    bool m_hovered = false;
};
