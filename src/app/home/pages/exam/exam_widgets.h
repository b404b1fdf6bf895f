#pragma once
// Small controls of the interview screen: the gradient buttons and the login-code
// field (plain rounded boxes are the kit's RoundedBox).
#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QWidget>

// A flat button whose face is a rounded box with a vertical gradient from
// `bottom` up to white, and a centred label.
class GradientButton : public QAbstractButton
{
    Q_OBJECT
public:
    GradientButton(const QString &label, QSize size, qreal radius, int labelPx, QWidget *parent = nullptr);
    void setColors(const QColor &bottom, const QColor &label);
    QColor bottomColor() const { return m_bottom; }
    QColor labelColor() const { return m_label; }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSize m_size;
    qreal m_radius;
    int m_labelPx;
    QColor m_bottom;
    QColor m_label;
};

// Digits only, at most six; orange text, a grey hint in its own size, white
// fill and a thin red outline that thickens while the field has focus.
class CodeField : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 6;
    CodeField(QSize size, QWidget *parent = nullptr);
    QString hint() const { return m_hint; }
    // The outline's width now: 0.2 without focus, 0.8 with it.
    qreal outlineWidth() const { return hasFocus() ? 0.8 : 0.2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hint;
    qreal m_radius;
    int m_hintPx;
};
