#pragma once
// Where a student left each document (its URL): the page and the zoom, kept in the
// preference store under the student's id so that a restart reopens it there and
// another student on the same computer never gets them. The most recent documents
// are kept; a stored list read back is outside input: a damaged entry is skipped,
// a damaged list counts as empty.
#include <QList>
#include <QString>
#include <optional>

struct ReadingPosition
{
    QString url;
    int page = 1;
    double zoom = 1.0;
};

class ReadingPositions
{
public:
    // Documents kept per student; the oldest goes first.
    static constexpr int kMaxDocuments = 300;
    // Longest URL kept (longer ones are not remembered).
    static constexpr int kMaxUrlLength = 2048;

    // The student's list (nothing is kept for id 0: no one signed in).
    explicit ReadingPositions(qint64 studentId);
    // The signed-in student's, read from the stored login record.
    static ReadingPositions forSignedInStudent();

    std::optional<ReadingPosition> find(const QString &url) const;
    // Puts `url` first with this page and zoom.
    void remember(const QString &url, int page, double zoom);

    static QString keyFor(qint64 studentId);

private:
    QList<ReadingPosition> read() const;
    void write(const QList<ReadingPosition> &list) const;

    qint64 m_studentId;
};
