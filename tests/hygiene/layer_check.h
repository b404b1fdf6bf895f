#pragma once
// Reads the sources' #include lines and finds those that break the layering:
//  - src/ folders in order toolkit ← common ← api/models/services ← theme/ex ←
//    component ← app (the files directly in src/ count as app): a file includes only
//    its own layer or one to its left;
//  - devserver/ includes nothing from src/;
//  - a controller (logic.*, *_logic.*, logic_*.*) includes no widget header: none of
//    Qt's widget module, and none of ours that declares a QWidget subclass.
// Works on a table of files, so a test can feed it a made-up tree.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace layers {

// One file, its path relative to the source root ("src/app/home/head/logic.cpp").
struct SourceFile
{
    QString path;
    QString text;
};

// What the checker knows of Qt's widget module.
struct WidgetModule
{
    QSet<QString> headers;             // file names in its include folder: "QLabel", "qlabel.h", "QtWidgets"
    QHash<QString, QStringList> bases; // its classes and their base classes: "QLabel" → {"QFrame"}
};

enum class Rule { Upward, DevserverIncludesSrc, ControllerIncludesWidget, FolderWithoutLayer };

struct Violation
{
    Rule rule;
    QString file; // as in SourceFile::path
    int line = 0; // 1-based
    QString message;
    bool operator==(const Violation &other) const = default;
};

// The quoted or angled name of each #include outside comments, with its line.
struct Include
{
    QString name;
    bool angled = false;
    int line = 0;
};
QList<Include> includesOf(const QString &text);

// Every violation in `files`, in file order then line order.
QList<Violation> check(const QList<SourceFile> &files, const WidgetModule &qt);

// The .h and .cpp files under `root`/src and `root`/devserver.
QList<SourceFile> readTree(const QString &root);
// Qt's widget module from its include folder (…/QtWidgets); empty when it is not there.
WidgetModule readWidgetModule(const QString &folder);

// "file:line: message", the form a compiler uses.
QString describe(const Violation &violation);

} // namespace layers
