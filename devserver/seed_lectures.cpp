// Seeded students, lectures, chapter trees and the documents they point at.
#include "seed_data.h"

#include <QHash>
#include <QRegularExpression>

namespace devserver::seed {

// The order is part of the data: login() uses the position as the student number. Moving an entry
// changes which state in the backend belongs to which student.
const QList<Student> &students()
{
    static const QList<Student> list = {
        {QStringLiteral("Tessary@2024"), QStringLiteral("张晓雯"), QStringLiteral("13800138001"),
         QStringLiteral("20240001"), 3, QStringLiteral("国企行政岗面试备考")},
        {QStringLiteral("lmx-123456"), QStringLiteral("李明轩"), QStringLiteral("13800138002"),
         QStringLiteral("20240002"), 3, std::nullopt},
        {QStringLiteral("wsq-654321"), QStringLiteral("王思琪"), QStringLiteral("13800138003"),
         QStringLiteral("20240003"), 5, QStringLiteral("银行柜员岗位")},
        // Not yet placed in a class.
        {QStringLiteral("chr-888888"), QStringLiteral("陈浩然"), QStringLiteral("13800138004"),
         QStringLiteral("20240004"), std::nullopt, std::nullopt},
    };
    return list;
}

namespace {

struct Major
{
    int id;
    const char *name;
};
// Lecture rows refer to this table by index, not by id: index 11 is the entry with id 12.
// Inserting an entry in the middle would give later rows another major.
const Major kMajors[] = {
    {1, "行政管理"}, {2, "汉语言文学"}, {3, "会计学"},   {4, "计算机科学与技术"},   {5, "法学"},
    {6, "金融学"},   {7, "护理学"},     {8, "土木工程"}, {9, "电气工程及其自动化"}, {10, "学前教育"},
    {11, "新闻学"},  {12, "市场营销"},
};

struct LectureRow
{
    const char *name;
    int major; // index into kMajors, -1 for none
    const char *category;
};
// The row position gives the lecture id, starting at 1. Rows 1, 2, 42 and 43 have special
// directories in buildDirectory(), so a row inserted before them moves those directories to other
// lectures and changes the ids and paths that follow. Add new rows at the end.
const LectureRow kLectureRows[] = {
    {"结构化面试全真题精讲（全本）", 0, "结构化面试"},
    {"历年面试真题高清扫描合集", 1, "结构化面试"},
    {"综合分析类题目答题框架", 0, "结构化面试"},
    {"组织管理类题目实战演练", 0, "结构化面试"},
    {"人际关系处理类题目解析", 1, "结构化面试"},
    {"应急应变类题目技巧", 0, "结构化面试"},
    {"情景模拟题表达训练", 1, "结构化面试"},
    {"自我认知与岗位匹配", 0, "结构化面试"},
    {"无领导小组讨论入门", 11, "无领导小组"},
    {"无领导小组讨论角色策略", 11, "无领导小组"},
    {"国企面试高频考点梳理", 0, "专业知识"},
    {"银行面试综合知识", 5, "专业知识"},
    {"财务会计专业面试题精讲", 2, "专业知识"},
    {"审计岗位专业知识梳理", 2, "专业知识"},
    {"计算机类岗位技术面试", 3, "专业知识"},
    {"数据结构与算法面试要点", 3, "专业知识"},
    {"法律职业面试案例分析", 4, "专业知识"},
    {"检察院书记员岗位面试", 4, "结构化面试"},
    {"金融监管政策解读", 5, "时政热点"},
    {"证券从业面试常见问题", 5, "专业知识"},
    {"护理岗位专业面试", 6, "专业知识"},
    {"医院招聘结构化面试", 6, "结构化面试"},
    {"土木工程施工管理面试", 7, "专业知识"},
    {"建设工程岗位答辩要点", 7, "专业知识"},
    {"电力系统专业知识面试", 8, "专业知识"},
    {"国家电网招聘面试指导", 8, "结构化面试"},
    {"幼儿园教师资格面试", 9, "试讲答辩"},
    {"教师招聘试讲与答辩", 9, "试讲答辩"},
    {"新闻采编岗位面试", 10, "专业知识"},
    {"融媒体中心招聘面试", 10, "结构化面试"},
    {"市场营销岗位案例面试", 11, "专业知识"},
    {"企业管培生面试全攻略", 11, "无领导小组"},
    {"公文写作与材料分析", 1, "专业知识"},
    {"时政热点专题（上半年）", 0, "时政热点"},
    {"时政热点专题（下半年）", 0, "时政热点"},
    {"乡村振兴主题答题素材", 0, "时政热点"},
    {"基层治理主题答题素材", 0, "时政热点"},
    {"选调生面试专项突破", 0, "结构化面试"},
    {"公安招警面试专项", 4, "结构化面试"},
    {"军队文职面试指导", 0, "结构化面试"},
    {"事业单位面试综合指南", 0, "结构化面试"},
    {"三支一扶面试要点", 0, "结构化面试"},
    {"西部计划志愿者面试", 0, "结构化面试"},
    {"面试礼仪与形象管理", -1, "综合素养"},
    {"语言表达与逻辑训练", 1, "综合素养"},
    {"面试心理调适与临场发挥", -1, "综合素养"},
};

// Chosen by id % 4, so the divisor in lectures() must follow the length of this list.
const char *const kCreators[] = {"刘老师", "周老师", "吴老师", "郑老师"};

// Indexed by chapter in buildDirectory(), which makes 2 to 4 chapters, so at least four titles are
// needed.
const char *const kChapterTitles[] = {
    "第一章 考情分析与命题规律", "第二章 核心答题思路", "第三章 高频题型精练",
    "第四章 真题示范与点评",     "第五章 模拟训练",
};
// Indexed by file within a chapter. A chapter has 2 or 3 files, so at least three titles are
// needed.
const char *const kFileTitles[] = {
    "知识要点", "方法讲解", "例题精析", "课后练习", "拓展阅读",
};

// Lectures whose directory is unusual on purpose.
constexpr int kEmptyDirectoryLecture = 43;
// Its entries all have empty paths, so documents() finds nothing to add for this lecture.
constexpr int kFoldersOnlyLecture = 42;

// Gives 4 to 10 pages, the same on every start. Lecture 3 with seq 2 has (21 + 6) % 7 = 6, so 10
// pages.
int pagesFor(int lectureId, int seq)
{
    return 4 + (lectureId * 7 + seq * 3) % 7;
}

// Builds the entries in display order. A child needs the id that add() returned for its folder,
// which keeps parents ahead of their children as Directory requires.
Directory buildDirectory(int lectureId)
{
    Directory dir;
    // The remainder is cast to the enum, so its order matters: lecture 3 is Flat, lecture 1 Nested
    // and lecture 2 Mixed. It is set before the early return, so the empty directory has a shape
    // too.
    dir.shape = TreeShape(lectureId % 3);
    if (lectureId == kEmptyDirectoryLecture)
        return dir;
    const QString prefix = QStringLiteral("lectures/L%1/").arg(lectureId);
    int seq = 0;
    auto add = [&](std::optional<int> parent, int level, const QString &name, const QString &file) {
        // Ids are the lecture id times 100 plus a running number from 1, so lecture 3 starts at
        // 301. A lecture must stay below 100 entries, or its ids run into the next lecture's.
        const int id = lectureId * 100 + (++seq);
        dir.entries.append({id, parent, level, name, file});
        return id;
    };
    if (lectureId == kFoldersOnlyLecture) {
        const int first = add(std::nullopt, 1, QStringLiteral("第一章 资料整理中"), {});
        add(first, 2, QStringLiteral("敬请期待"), {});
        add(std::nullopt, 1, QStringLiteral("第二章 资料整理中"), {});
        return dir;
    }
    if (lectureId == 1) {
        add(std::nullopt, 1, QStringLiteral("导读"), prefix + QStringLiteral("intro.pdf"));
        const int whole = add(std::nullopt, 1, QStringLiteral("第一部分 全本讲义"), {});
        // The shared constant is what documents() compares with to give this file its 300 pages; a
        // path typed out here could drift from it.
        add(whole, 2, QStringLiteral("结构化面试全真题精讲"), kLongDocumentPath);
        const int drill = add(std::nullopt, 1, QStringLiteral("第二部分 专项训练"), {});
        add(drill, 2, QStringLiteral("综合分析专项"), prefix + QStringLiteral("c2-1.pdf"));
        add(drill, 2, QStringLiteral("组织管理专项"), prefix + QStringLiteral("c2-2.pdf"));
        return dir;
    }
    if (lectureId == 2) {
        const int scans = add(std::nullopt, 1, QStringLiteral("高清扫描版"), {});
        add(scans, 2, QStringLiteral("历年真题扫描（高清）"), kLargeDocumentPath);
        add(scans, 2, QStringLiteral("扫描说明"), prefix + QStringLiteral("readme.pdf"));
        add(std::nullopt, 1, QStringLiteral("答案与解析"), prefix + QStringLiteral("answers.pdf"));
        return dir;
    }
    // Some lectures open with a file outside any folder.
    if (lectureId % 2 == 0)
        add(std::nullopt, 1, QStringLiteral("课程导学"), prefix + QStringLiteral("intro.pdf"));
    // Lecture 5 gets 2 + 5 % 3 = 4 chapters. Their file counts alternate 3, 2, 3, 2, and with the
    // sub-folder it has 17 entries, 501 to 517.
    const int chapters = 2 + lectureId % 3;
    for (int c = 0; c < chapters; ++c) {
        const int folder = add(std::nullopt, 1, QString::fromUtf8(kChapterTitles[c]), {});
        const int files = 2 + (lectureId + c) % 2;
        for (int f = 0; f < files; ++f) {
            add(folder, 2, QStringLiteral("%1.%2 %3").arg(c + 1).arg(f + 1).arg(QString::fromUtf8(kFileTitles[f])),
                prefix + QStringLiteral("c%1-%2.pdf").arg(c + 1).arg(f + 1));
        }
        // A sub-folder inside the second chapter of every fifth lecture.
        if (c == 1 && lectureId % 5 == 0) {
            const int sub = add(folder, 2, QStringLiteral("专题拓展"), {});
            // The "x" keeps these paths apart from the chapter's own files: "c2-x1.pdf" beside
            // "c2-1.pdf".
            add(sub, 3, QStringLiteral("专题一 案例研讨"), prefix + QStringLiteral("c%1-x1.pdf").arg(c + 1));
            add(sub, 3, QStringLiteral("专题二 答题模板"), prefix + QStringLiteral("c%1-x2.pdf").arg(c + 1));
        }
    }
    // And some close with one.
    if (lectureId % 3 == 1)
        add(std::nullopt, 1, QStringLiteral("结课测评"), prefix + QStringLiteral("final.pdf"));
    return dir;
}

// Built once, on first use, from lectures(). lectures() must not call back into this function,
// because re-entering the initialisation of a static is undefined.
const QHash<int, Directory> &directories()
{
    static const QHash<int, Directory> all = [] {
        QHash<int, Directory> map;
        for (const Lecture &lecture : lectures())
            map.insert(lecture.id, buildDirectory(lecture.id));
        return map;
    }();
    return all;
}

} // namespace

const QList<Lecture> &lectures()
{
    static const QList<Lecture> list = [] {
        QList<Lecture> out;
        int id = 0;
        for (const LectureRow &row : kLectureRows) {
            ++id;
            Lecture lecture;
            lecture.id = id;
            lecture.name = QString::fromUtf8(row.name);
            // With -1 the major id stays 0 and the name stays unset.
            if (row.major >= 0) {
                lecture.majorId = kMajors[row.major].id;
                lecture.majorName = QString::fromUtf8(kMajors[row.major].name);
            }
            // Only every fourth lecture has a code: lecture 8 gets "30110008", lecture 7 an empty
            // string.
            lecture.jobCode = id % 4 == 0 ? QStringLiteral("3011%1").arg(id, 4, 10, QLatin1Char('0')) : QString();
            lecture.creator = QString::fromUtf8(kCreators[id % 4]);
            lecture.category = QString::fromUtf8(row.category);
            // Each part is held in range by its remainder, and the day stops at 28 so that it
            // exists in every month. Lecture 5 gives "2024-06-08 13:05:00".
            lecture.createdTime = QStringLiteral("2024-%1-%2 %3:%4:00")
                                      .arg(1 + id % 12, 2, 10, QLatin1Char('0'))
                                      .arg(1 + (id * 7) % 28, 2, 10, QLatin1Char('0'))
                                      .arg(8 + id % 10, 2, 10, QLatin1Char('0'))
                                      .arg((id * 13) % 60, 2, 10, QLatin1Char('0'));
            out.append(lecture);
        }
        return out;
    }();
    return list;
}

namespace {

constexpr int kBenchLecture = 2;
constexpr int kBenchMaxMiB = 1024;
constexpr int kBenchMaxPages = 5000;
constexpr int kBenchMaxSmallPages = 200'000;

// Unlike the seeded lists this one changes at run time: listBenchDocuments() writes it and
// directoryOf() reads it at each call.
QStringList &benchListing()
{
    static QStringList paths;
    return paths;
}

} // namespace

std::optional<Document> benchDocument(const QString &path)
{
    // The first digit cannot be 0, so an amount has one spelling, and six digits at most always
    // fit an int. A limit of a million or more would need a wider pattern.
    static const QRegularExpression pattern(QStringLiteral("^bench/(scan|lecture|pages)-([1-9][0-9]{0,5})\\.pdf$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    const int amount = match.captured(2).toInt();
    const bool scan = match.captured(1) == QStringLiteral("scan");
    const bool small = match.captured(1) == QStringLiteral("pages");
    // The limit depends on the kind: "bench/scan-1025.pdf" is refused while
    // "bench/lecture-1025.pdf" is accepted.
    if (amount > (scan ? kBenchMaxMiB : small ? kBenchMaxSmallPages : kBenchMaxPages))
        return std::nullopt;
    Document doc;
    doc.path = path;
    doc.seed = quint32(amount);
    if (scan) {
        doc.kind = DocumentKind::LargeScan;
        doc.title = QStringLiteral("历年面试真题高清扫描合集");
        doc.subtitle = QStringLiteral("高清扫描 %1 MiB").arg(amount);
        // Widening comes before the multiplication. 1024 MiB would still fit an int, but 2048
        // would not.
        doc.minBytes = qint64(amount) * 1024 * 1024;
    } else if (small) {
        doc.kind = DocumentKind::ManyPages;
        doc.title = QStringLiteral("面试高频词汇卡片");
        doc.subtitle = QStringLiteral("卡片 %1 页").arg(amount);
        doc.pages = amount;
    } else {
        doc.kind = DocumentKind::LongLecture;
        doc.title = QStringLiteral("结构化面试全真题精讲");
        doc.subtitle = QStringLiteral("全本 %1 页").arg(amount);
        doc.pages = amount;
    }
    return doc;
}

void listBenchDocuments(const QStringList &paths)
{
    // Replaces the earlier list, and an empty one removes the folder again. Paths are not checked
    // here; directoryOf() skips those that benchDocument() does not know.
    benchListing() = paths;
}

std::optional<Directory> directoryOf(int lectureId)
{
    const auto &all = directories();
    const auto it = all.constFind(lectureId);
    if (it == all.cend())
        return std::nullopt;
    // A copy, so the benchmark entries never reach the cached directory and do not pile up from
    // call to call.
    Directory dir = *it;
    if (lectureId == kBenchLecture && !benchListing().isEmpty()) {
        // The folder gets id 250, clear of the lecture's own 201 to 204, and its files count on
        // from 251. Fifty files fit before 301, the first id of lecture 3.
        const int folder = lectureId * 100 + 50;
        dir.entries.append({folder, std::nullopt, 1, QStringLiteral("性能测试"), {}});
        int id = folder;
        for (const QString &path : benchListing())
            if (const auto doc = benchDocument(path))
                dir.entries.append({++id, folder, 2, doc->subtitle, path});
    }
    return dir;
}

const QList<Document> &documents()
{
    static const QList<Document> list = [] {
        QList<Document> out;
        for (const Lecture &lecture : lectures()) {
            // Reads the cached directory, not directoryOf(), so a benchmark listing cannot end up
            // in this permanent list.
            const Directory dir = directories().value(lecture.id);
            for (const DirectoryEntry &entry : dir.entries) {
                if (entry.filePath.isEmpty())
                    continue;
                Document doc;
                doc.path = entry.filePath;
                doc.title = lecture.name;
                doc.subtitle = entry.name;
                // The remainder recovers the running number from the id. Entry 101 gives 4 + (7 +
                // 3) % 7 = 7 pages.
                doc.pages = pagesFor(lecture.id, entry.id % 100);
                doc.seed = quint32(entry.id);
                if (entry.filePath == kLongDocumentPath) {
                    doc.kind = DocumentKind::LongLecture;
                    doc.pages = 300;
                } else if (entry.filePath == kLargeDocumentPath) {
                    doc.kind = DocumentKind::LargeScan;
                }
                out.append(doc);
            }
        }
        for (const Book &book : books()) {
            // The book and its direct children are handled alike; deeper levels are not visited.
            // The pointers stay valid because they refer to the list that books() returns by
            // reference.
            QList<const Book *> all{&book};
            for (const Book &child : book.children)
                all.append(&child);
            for (const Book *b : all) {
                // A book without a file of its own is passed over, but its children are still
                // looked at.
                if (!b->filePath)
                    continue;
                Document doc;
                doc.path = *b->filePath;
                doc.kind = DocumentKind::QuestionBook;
                doc.title = b == &book ? book.name : book.name + QStringLiteral(" · ") + b->name;
                doc.subtitle = QStringLiteral("题本");
                // Gives 3 to 7 pages: a book with id 12 has 3 + 2 = 5.
                doc.pages = 3 + b->id % 5;
                doc.seed = quint32(b->id);
                out.append(doc);
            }
        }
        return out;
    }();
    return list;
}

} // namespace devserver::seed
