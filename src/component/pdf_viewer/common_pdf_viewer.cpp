#include "common_pdf_viewer.h"

#include <QLabel>
#include <QVBoxLayout>

// Minimal pane: shows which document is selected until the viewer proper lands.
CommonPdfViewer::CommonPdfViewer(PdfViewerConfig config, QWidget *parent) : QWidget(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("common_pdf_viewer"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    if (m_config.pdfUrl)
        bindNow(*m_config.pdfUrl, this, [this, label] {
            const QString url = m_config.pdfUrl->get();
            label->setText(url.isEmpty() ? QStringLiteral("请选择一个文件") : url);
        });
}

CommonPdfViewer::~CommonPdfViewer() = default;
