/*
 * Checks C++ sources against folder layers by scanning their text, without a compiler. readTree
 * and readWidgetModule load the project's files and Qt's widget headers into plain tables, and
 * check turns those tables into a list of violations without touching the disk. It first gathers
 * class derivations over all files to learn which classes are widgets, then resolves each #include
 * to a project path and tests it against the rules. Both the include scan and the class scan run
 * on text whose comments are blanked to spaces, so matches keep their line numbers. Rules depend
 * on paths that start with src/ or devserver/, the form readTree produces.
 */
#include "layer_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace layers {

namespace {

// Used only in messages; the comparison itself uses the numbers in folderLayers, so a change to
// the layers has to be made in both places.
const QString kOrder = QStringLiteral("toolkit ← common ← api/models/services ← gui ← theme/ex ← component ← app");

// The layer of a folder directly under src/; files right in src/ (main, start-up,
// state) sit with app.
const QHash<QString, int> &folderLayers()
{
    // Folders with the same number are peers and may include each other: api, models and services
    // are all 2, and check reports only a strictly higher target.
    static const QHash<QString, int> layers{
        {QStringLiteral("toolkit"), 0}, {QStringLiteral("common"), 1},   {QStringLiteral("api"), 2},
        {QStringLiteral("models"), 2},  {QStringLiteral("services"), 2}, {QStringLiteral("gui"), 3},
        {QStringLiteral("theme"), 4},   {QStringLiteral("ex"), 4},       {QStringLiteral("component"), 5},
        {QStringLiteral("app"), 6},
    };
    return layers;
}
constexpr int kEntryLayer = 6;
// Lower than every real layer, so a target in an unlisted folder never counts as upward; a file in
// such a folder is left out of the comparison explicitly.
constexpr int kNoLayer = -1;

bool inSrc(const QString &path)
{
    return path.startsWith(QLatin1String("src/"));
}

bool inDevserver(const QString &path)
{
    return path.startsWith(QLatin1String("devserver/"));
}

// "common" for src/common/x.h, "" for a file right in src/.
QString folderOf(const QString &path)
{
    // src/common/x.h splits into three parts and gives "common", as would any deeper path below
    // src/common; src/main.cpp has only two parts and gives an empty folder.
    const QStringList parts = path.split(QLatin1Char('/'));
    return parts.size() > 2 ? parts.at(1) : QString();
}

// Meaningful only for paths under src/: devserver/x.h also has two parts and would come out as the
// entry layer, so callers test inSrc first.
int layerOf(const QString &path)
{
    const QString folder = folderOf(path);
    if (folder.isEmpty())
        return kEntryLayer;
    return folderLayers().value(folder, kNoLayer);
}

QString layerName(const QString &path)
{
    const QString folder = folderOf(path);
    return folder.isEmpty() ? QStringLiteral("app (src/)") : folder;
}

bool isController(const QString &path)
{
    // Matches the bare file name: logic.h, exam_logic.cpp and logic_tree.h count, while logics.h
    // or catalogic.h do not, since an underscore must separate the word.
    static const QRegularExpression name(QStringLiteral(R"(^(\w+_)?logic(_\w+)?\.(h|cpp)$)"));
    return inSrc(path) && name.match(QFileInfo(path).fileName()).hasMatch();
}

// The text with comments blanked out (line breaks kept, so lines keep their
// numbers). String and character literals, raw ones too, are skipped whole, so a
// "//" or "/*" inside one starts nothing.
QString withoutComments(const QString &text)
{
    // Scanning reads `text` and blanking writes to `out`; both keep the same length, so an index
    // is valid in either.
    QString out = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != QLatin1Char('\n'))
                out[k] = QLatin1Char(' ');
    };
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            blank(i, end < 0 ? n : end);
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            blank(i, end < 0 ? n : end + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"')
                   && (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == QLatin1Char('_')))) {
            // The delimiter between the quote and the parenthesis decides the end: R"x(a)x" closes
            // at )x" and not at the first quote. The check on the preceding character keeps an
            // identifier that merely ends in R from being taken for a raw string.
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            if (open < 0)
                break;
            const QString close = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = text.indexOf(close, open);
            i = end < 0 ? n : end + close.size();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An #include "name" is a literal too: it is kept as it stands.
            qsizetype k = i + 1;
            // A backslash skips the character after it, so an escaped quote doesn't end the
            // literal. Stopping at a line break limits a stray apostrophe, as in an #error text,
            // to its own line.
            while (k < n && text.at(k) != c && text.at(k) != QLatin1Char('\n'))
                k += text.at(k) == QLatin1Char('\\') ? 2 : 1;
            // May step past the end of the text when the literal is unterminated; the loop
            // condition then ends the scan.
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Each class or struct defined in `text`, in order, with its base class names.
QList<std::pair<QString, QStringList>> classesOf(const QString &text)
{
    // The optional capitals allow for an export macro before the name, and the lookahead keeps
    // "::" from passing for the start of a base list. A class without bases doesn't match, which
    // is enough here because only its bases can make a class a widget.
    static const QRegularExpression declaration(
        QStringLiteral(R"(\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)?(\w+)\s*(?:final\s*)?:(?!:)\s*([^{;()]+)\{)"));
    static const QRegularExpression templateArguments(QStringLiteral(R"(<[^<>]*>)"));
    static const QRegularExpression access(QStringLiteral(R"(\b(public|protected|private|virtual)\b)"));
    QList<std::pair<QString, QStringList>> classes;
    auto it = declaration.globalMatch(withoutComments(text));
    while (it.hasNext()) {
        const auto match = it.next();
        QString list = match.captured(2);
        // Nested template arguments go from the inside out.
        for (QString before; before != list;) {
            // Commas inside template arguments must be gone before the split below. Base<Pair<int,
            // X>> becomes Base<Pair>, then Base, and a pass that changes nothing ends the loop.
            before = list;
            list.remove(templateArguments);
        }
        list.remove(access);
        QStringList bases;
        for (QString base : list.split(QLatin1Char(','))) {
            base = base.trimmed();
            // Keeps the last part of a qualified name: for Ui::Form the cut leaves ":Form" and the
            // colon is then removed. Without "::" the index is -1, so the cut starts at 0 and
            // keeps the whole name.
            base = base.mid(base.lastIndexOf(QLatin1String("::")) + 1).remove(QLatin1Char(':')).trimmed();
            if (!base.isEmpty())
                bases << base;
        }
        classes.append({match.captured(1), bases});
    }
    return classes;
}

// The classes that derive from QWidget, through Qt's classes and ours.
QSet<QString> widgetClasses(const QHash<QString, QStringList> &bases)
{
    QSet<QString> widgets{QStringLiteral("QWidget")};
    // Repeats until a pass adds nothing, since the hash has no useful order and a class may be
    // visited before its base is known to be a widget. Each further pass requires a new insertion,
    // so even circular entries come to an end.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
            if (widgets.contains(it.key()))
                continue;
            if (std::any_of(it->cbegin(), it->cend(), [&](const QString &b) { return widgets.contains(b); })) {
                widgets.insert(it.key());
                grew = true;
            }
        }
    }
    return widgets;
}

// The project file an include names: relative to the including file's folder
// (quoted only), then under src/ ("app/home/view.h"), then from the root
// ("src/common/json.h"). Empty for Qt, the standard library and generated headers.
QString resolve(const QString &from, const Include &include, const QSet<QString> &paths)
{
    // Paths are looked up as exact strings, hence the cleaning: "../common/x.h" in src/app/a.h
    // becomes src/common/x.h. The first candidate found wins, so a neighbouring file comes before
    // one of the same name under src/.
    QStringList candidates;
    if (!include.angled)
        candidates << QDir::cleanPath(QFileInfo(from).path() + QLatin1Char('/') + include.name);
    candidates << QDir::cleanPath(QStringLiteral("src/") + include.name) << QDir::cleanPath(include.name);
    for (const QString &candidate : candidates)
        if (paths.contains(candidate))
            return candidate;
    return {};
}

bool isQtWidgetHeader(const QString &name, const WidgetModule &qt)
{
    return name == QLatin1String("QtWidgets") || name.startsWith(QLatin1String("QtWidgets/"))
        || qt.headers.contains(name);
}

QString quoted(const Include &include)
{
    return include.angled ? QStringLiteral("<%1>").arg(include.name) : QStringLiteral("\"%1\"").arg(include.name);
}

} // namespace

QList<Include> includesOf(const QString &text)
{
    // Runs on single lines and is anchored at the start, so the list index plus one is the line
    // number in the original text.
    static const QRegularExpression directive(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QList<Include> out;
    const QStringList lines = withoutComments(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = directive.match(lines.at(i));
        if (match.hasMatch())
            out << Include{match.captured(2).trimmed(), match.captured(1) == QLatin1String("<"), int(i) + 1};
    }
    return out;
}

QList<Violation> check(const QList<SourceFile> &files, const WidgetModule &qt)
{
    QSet<QString> paths;
    // Starts from Qt's classes so that a project class deriving from QLabel can be followed up to
    // QWidget.
    QHash<QString, QStringList> bases = qt.bases;
    QHash<QString, QStringList> declared; // file → the classes it defines
    for (const SourceFile &file : files) {
        paths.insert(file.path);
        for (const auto &[name, itsBases] : classesOf(file.text)) {
            // Classes are known by unqualified name only, so those sharing a name pool their
            // bases; if one of them is a widget, the name counts as one everywhere.
            bases[name] += itsBases;
            declared[file.path] << name;
        }
    }
    // Needs the bases of every file, which is why gathering them is a separate pass: a header may
    // derive from a class in a file later in the list.
    const QSet<QString> widgets = widgetClasses(bases);
    const auto widgetDeclaredIn = [&](const QString &path) -> QString {
        for (const QString &name : declared.value(path))
            if (widgets.contains(name))
                return name;
        return {};
    };

    QList<Violation> out;
    for (const SourceFile &file : files) {
        const bool src = inSrc(file.path);
        if (src && layerOf(file.path) == kNoLayer) {
            out << Violation{Rule::FolderWithoutLayer, file.path, 1,
                             QStringLiteral("src/%1 has no place in the layers (%2); add it to tests/hygiene")
                                 .arg(folderOf(file.path), kOrder)};
        }
        const bool controller = isController(file.path);
        for (const Include &include : includesOf(file.text)) {
            // Empty for anything outside the table; inSrc is then false, so only the Qt header
            // test below can still report the include.
            const QString target = resolve(file.path, include, paths);
            if (inDevserver(file.path) && inSrc(target)) {
                out << Violation{Rule::DevserverIncludesSrc, file.path, include.line,
                                 QStringLiteral("includes %1 (%2): the development backend includes nothing of src/")
                                     .arg(quoted(include), target)};
            }
            // A file in gui (3) that includes theme (4) is reported; the reverse is not. The
            // file's own layer must be known, or its -1 would put every listed folder above it.
            if (src && inSrc(target) && layerOf(file.path) != kNoLayer && layerOf(target) > layerOf(file.path)) {
                out << Violation{Rule::Upward, file.path, include.line,
                                 QStringLiteral("includes %1 of %2, a layer above %3 (%4)")
                                     .arg(quoted(include), layerName(target), layerName(file.path), kOrder)};
            }
            // The rules above apply to every file, the widget rule to controllers only. One
            // include can therefore give both an upward and a widget violation.
            if (!controller)
                continue;
            // Asked only when no project file matched, so a project header that shares its name
            // with a Qt one is judged by the classes it declares.
            if (target.isEmpty() && isQtWidgetHeader(include.name, qt)) {
                out << Violation{Rule::ControllerIncludesWidget, file.path, include.line,
                                 QStringLiteral("a controller includes %1, a Qt widget header; let the view "
                                                "build widgets when the controller signals")
                                     .arg(quoted(include))};
            } else if (const QString widget = widgetDeclaredIn(target); !widget.isEmpty()) {
                out << Violation{Rule::ControllerIncludesWidget, file.path, include.line,
                                 QStringLiteral("a controller includes %1, which declares the widget %2; let the "
                                                "view build it when the controller signals")
                                     .arg(quoted(include), widget)};
            }
        }
    }
    return out;
}

QList<SourceFile> readTree(const QString &root)
{
    QList<SourceFile> files;
    const QDir base(root);
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("devserver")}) {
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // Paths are stored relative to the root because the src/ and devserver/ prefixes
            // decide which rules apply. A file that can't be opened is left out.
            if (file.open(QIODevice::ReadOnly))
                files << SourceFile{base.relativeFilePath(path), QString::fromUtf8(file.readAll())};
        }
    }
    // Directory iteration promises no order; sorting gives check, which reports in file order, the
    // same output on every system.
    std::sort(files.begin(), files.end(), [](const SourceFile &a, const SourceFile &b) { return a.path < b.path; });
    return files;
}

// With a missing folder both tables stay empty. QtWidgets includes are still recognised by name,
// but of the project's classes only those that reach QWidget through project classes alone count
// as widgets.
WidgetModule readWidgetModule(const QString &folder)
{
    WidgetModule module;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        // Added before the suffix test, so names without an extension such as QLabel count as
        // headers too; only .h files are searched for classes.
        module.headers.insert(name);
        if (!name.endsWith(QLatin1String(".h")))
            continue;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const auto &[className, itsBases] : classesOf(QString::fromUtf8(file.readAll())))
            module.bases[className] += itsBases;
    }
    return module;
}

QString describe(const Violation &violation)
{
    return QStringLiteral("%1:%2: %3").arg(violation.file).arg(violation.line).arg(violation.message);
}

} // namespace layers
