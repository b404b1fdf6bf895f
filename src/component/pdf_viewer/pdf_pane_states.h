#pragma once
// The viewer's states besides the pages: no document chosen, a document on its way
// (a ring that shows the received share, or turns while the share is unknown), and a
// file that the PDF control could not open.
#include "component/progress/progress_ring.h"

#include <QColor>
#include <QWidget>

class QLabel;

class PdfLoadingState : public QWidget
{
    Q_OBJECT
public:
    explicit PdfLoadingState(QWidget *parent = nullptr);
    // "正在加载 PDF ({percent}%)", percent truncated.
    void setProgress(double fraction);
    ProgressRing *ring() const { return m_ring; }
    QString text() const;

private:
    ProgressRing *m_ring;
    QLabel *m_text;
};

// "请选择一个文件", bold blue on white.
QWidget *makePdfEmptyState(QWidget *parent);
// A document that cannot be shown: an icon, a title and a hint, in `foreground`.
QWidget *makePdfFailureState(const QString &objectName, const QColor &background, const QColor &foreground,
                             const QString &title, const QString &hint, QWidget *parent);
