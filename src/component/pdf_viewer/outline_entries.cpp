#include "outline_entries.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <qcoro/qcorosignal.h>

namespace {

// Tells the waiting thread that the worker is done.
class OutlineReading : public QObject
{
    Q_OBJECT
signals:
    void read();
};

void copyLevel(const QAbstractItemModel &from, const QModelIndex &parent, QStandardItem *to)
{
    for (int row = 0; row < from.rowCount(parent); ++row) {
        const QModelIndex index = from.index(row, 0, parent);
        auto *item = new QStandardItem(index.data(Qt::DisplayRole).toString());
        item->setData(index.data(int(QPdfBookmarkModel::Role::Page)).toInt(), kOutlinePageRole);
        item->setEditable(false);
        copyLevel(from, index, item);
        to->appendRow(item);
    }
}

} // namespace

QCoro::Task<std::shared_ptr<QStandardItemModel>> readOutlineEntries(QString path)
{
    // Shared with the worker: the caller may be gone before it ends.
    auto model = std::make_shared<QStandardItemModel>();
    model->moveToThread(nullptr); // the worker pulls it to its thread, then hands it back
    OutlineReading reading;
    QThread *home = QThread::currentThread();
    QPointer<OutlineReading> waiting(&reading);
    QThreadPool::globalInstance()->start([model, path, home, waiting] {
        model->moveToThread(QThread::currentThread());
        {
            QPdfDocument document;
            if (document.load(path) == QPdfDocument::Error::None) {
                QPdfBookmarkModel outline;
                outline.setDocument(&document);
                copyLevel(outline, QModelIndex(), model->invisibleRootItem());
            }
        }
        model->moveToThread(home);
        QMetaObject::invokeMethod(
            waiting, [waiting] { emit waiting->read(); }, Qt::QueuedConnection);
    });
    co_await qCoro(&reading, &OutlineReading::read);
    co_return model;
}

#include "outline_entries.moc"
