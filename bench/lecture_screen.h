#pragma once
// The lecture screen as a student has it, for the benchmarks that click its rows.
#include "app/home/pages/lecture/file_view.h"
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/lecture/pdf_pre_view.h"
#include "app/home/pages/lecture/view.h"
#include "common/config_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/table/data_table.h"
#include "viewer_probe.h"

#include <QSize>
#include <QTest>
#include <QTreeView>
#include <memory>

namespace bench {

// The lecture screen with lecture 2 (the scans, and the benchmark's documents)
// clicked open, as a student has it.
class LectureScreen
{
public:
    explicit LectureScreen(QSize size) : m_size(size) { }
    bool open()
    {
        m_page = std::make_unique<LecturePage>();
        m_page->resize(m_size);
        m_page->show();
        auto *table = m_page->findChild<DataTable *>(QStringLiteral("lecture_table"));
        if (!table
            || !bench::waitFor([&] { return table->model()->rowCount() > 1 && !m_page->logic()->isLoading(); }, 30000))
            return false;
        // The pager loads the list a second time once its total is known; a click that
        // this swallows is made again.
        bool opened = false;
        for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
            const QRect cell = table->visualRect(table->model()->index(1, 1));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            opened = bench::waitFor([&] { return !m_page->logic()->directoryTree.get().isEmpty(); }, 1000);
        }
        if (!opened)
            return false;
        // The lecture opens its first document (the 54 MiB scan): a warm-up.
        return bench::waitFor([&] { return viewer() && !viewer()->pdfPath().isEmpty() && !viewer()->isLoading.get(); },
                              120000);
    }
    CommonPdfViewer *viewer() const { return m_page->preview()->viewer(); }
    QString url() const { return m_page->logic()->pdfUrl(); }
    // Clicks the tree's row of `path`; false when it is not on screen.
    bool click(const QString &path)
    {
        for (const DirectoryNodePtr &node : LectureLogic::getAllNodes(m_page->logic()->directoryTree.get())) {
            if (node->filePath.value_or(QString()) != path)
                continue;
            const QRect rect = m_page->fileView()->rowRect(node.get());
            if (!rect.isValid())
                return false;
            QTest::mouseClick(m_page->fileView()->tree()->viewport(), Qt::LeftButton, {}, rect.center());
            return true;
        }
        return false;
    }
    // Clicks `path` and waits for its document on show.
    bool show(const QString &path)
    {
        const QString url = ConfigUtil::ossUrl + path;
        return click(path)
            && bench::waitFor(
                   [&] {
                       return m_page->logic()->pdfUrl() == url && !viewer()->pdfPath().isEmpty()
                           && !viewer()->isLoading.get();
                   },
                   120000);
    }

    LecturePage *page() const { return m_page.get(); }

private:
    QSize m_size;
    std::unique_ptr<LecturePage> m_page;
};

} // namespace bench
