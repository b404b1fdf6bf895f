#pragma once
// The viewer's states besides the pages: no document chosen, a document on its way
// (a ring that shows the received share, or turns while the share is unknown), and a
// file that the PDF control could not open.
#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;

// A circular progress indicator: a growing arc for a known share, a turning arc
// while the share is 0.
class PdfProgressRing : public QWidget
{
    Q_OBJECT
public:
    explicit PdfProgressRing(QWidget *parent = nullptr);
    // 0 (unknown: turns) to 1.
    void setValue(double value);
    double value() const { return m_value; }
    bool isIndeterminate() const { return m_value <= 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_spin;
    double m_value = 0;
};

class PdfLoadingState : public QWidget
{
    Q_OBJECT
public:
    explicit PdfLoadingState(QWidget *parent = nullptr);
    // "正在加载 PDF ({percent}%)", percent truncated.
    void setProgress(double fraction);
    PdfProgressRing *ring() const { return m_ring; }
    QString text() const;

private:
    PdfProgressRing *m_ring;
    QLabel *m_text;
};

// "请选择一个文件", bold blue on white.
QWidget *makePdfEmptyState(QWidget *parent);
// A document that cannot be shown: an icon, a title and a hint, in `foreground`.
QWidget *makePdfFailureState(const QString &objectName, const QColor &background, const QColor &foreground,
                             const QString &title, const QString &hint, QWidget *parent);
