/*
 * Turns a document description into PDF bytes held in memory. renderDocument chooses by kind: one
 * kind goes whole to writeSmallPages, the others are painted page by page through a PageWriter,
 * which owns the QPdfWriter and its painter. beginPage starts a page, then a drawing helper fills
 * it, setting its own fonts and leaving the pen black for the next. The PDF is complete only once
 * the PageWriter is gone, and withOutline runs after that. Text and noise come from generators
 * seeded with doc.seed, so a document gets the same picks each time.
 */
#include "pdf_factory.h"

#include "pdf_outline.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <algorithm>

namespace devserver {

namespace {

// Pages are laid out in pixels of an A4 page at 96 dpi.
constexpr int kDpi = 96;
// A4 is 210 by 297 mm: 210 / 25.4 * 96 is 793.7 and 297 / 25.4 * 96 is 1122.5, rounded up. A
// change of kDpi needs new values here.
constexpr int kPageW = 794;
constexpr int kPageH = 1123;
constexpr int kMargin = 72;

// Lecture and question pages share this pool. A paragraph takes up to four entries in a row, so
// the pool needs at least four; adding or moving entries changes what a given seed produces.
const char *const kSentences[] = {
    "结构化面试重在考查考生的综合分析、计划组织协调、应急应变和语言表达等能力。",
    "答题时应先亮明观点，再分层论证，最后回到岗位实际，做到有理有据、条理清晰。",
    "面对综合分析类题目，可以按照“是什么、为什么、怎么办”的思路展开。",
    "组织管理类题目要突出目的明确、准备充分、过程有序、总结提升四个环节。",
    "应急应变类题目首先要控制局面、稳定情绪，再分清轻重缓急逐一解决。",
    "人际关系类题目要体现尊重、沟通与合作，避免把矛盾简单归因于他人。",
    "语言表达要自然流畅，语速适中，适当使用过渡语，使层次更加分明。",
    "考生应积累时政素材，关注政府工作报告中的关键词和重大政策部署。",
    "情景模拟题要进入角色，用对方听得懂、愿意听的语言进行沟通。",
    "平时练习可以采用计时作答、录音复盘、同伴互评等方式提升实战能力。",
    "举例论证时，应选取真实、典型、贴近岗位的事例，避免空泛议论。",
    "面试礼仪同样重要：着装得体、举止大方、目光交流自然，都能给考官留下良好印象。",
    "遇到没有思路的题目时，可以先复述题干、争取思考时间，再从身边事例切入。",
    "无领导小组讨论中，既要积极发言，也要倾听他人观点，推动小组形成共识。",
    "回答经历类问题可以借助 STAR 法则：Situation、Task、Action、Result，把事情讲完整。",
};

QFont cjkFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

class PageWriter
{
public:
    PageWriter(QBuffer *buffer, const seed::Document &doc) : m_writer(buffer), m_doc(doc)
    {
        // The layout is set before begin(), which opens the first page with it. With zero margins
        // the origin is the corner of the sheet, so kMargin alone sets the margins.
        m_writer.setPageSize(QPageSize(QPageSize::A4));
        m_writer.setResolution(kDpi);
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_writer.setTitle(doc.title + QStringLiteral(" - ") + doc.subtitle);
        m_writer.setCreator(QStringLiteral("澄枫教育"));
        m_painter.begin(&m_writer);
    }
    ~PageWriter() { m_painter.end(); }

    QPainter &painter() { return m_painter; }

    // Starts page n (from 1), drawing the running head and the page number.
    void beginPage(int n, int total)
    {
        // begin() has already opened page 1; calling newPage() for it too would leave a blank
        // sheet in front.
        if (n > 1)
            m_writer.newPage();
        QPainter &p = m_painter;
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setFont(cjkFont(11));
        p.drawText(QRect(kMargin, 28, kPageW - 2 * kMargin, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("澄枫教育 · %1").arg(m_doc.title));
        p.drawLine(kMargin, 52, kPageW - kMargin, 52);
        // A total of 0 means the page count is not known yet; the footer then shows the page
        // number alone.
        const QString number =
            total > 0 ? QStringLiteral("第 %1 页 / 共 %2 页").arg(n).arg(total) : QStringLiteral("第 %1 页").arg(n);
        p.drawText(QRect(0, kPageH - 56, kPageW, 24), Qt::AlignCenter, number);
        p.setPen(Qt::black);
    }

private:
    QPdfWriter m_writer;
    // Paints on m_writer, so it is declared after it and destroyed before it.
    QPainter m_painter;
    const seed::Document &m_doc;
};

void drawCover(QPainter &p, const seed::Document &doc, const QString &kindLabel, bool withPageCount = true)
{
    p.fillRect(QRect(kMargin, 180, kPageW - 2 * kMargin, 6), QColor(0x67, 0x50, 0xA4));
    p.setFont(cjkFont(34, true));
    p.drawText(QRect(kMargin, 220, kPageW - 2 * kMargin, 200), Qt::AlignLeft | Qt::TextWordWrap, doc.title);
    p.setFont(cjkFont(22));
    p.setPen(QColor(0x49, 0x45, 0x4F));
    p.drawText(QRect(kMargin, 440, kPageW - 2 * kMargin, 60), Qt::AlignLeft | Qt::TextWordWrap, doc.subtitle);
    p.setFont(cjkFont(16));
    p.drawText(QRect(kMargin, 900, kPageW - 2 * kMargin, 30), Qt::AlignLeft,
               withPageCount ? QStringLiteral("%1 · 共 %2 页").arg(kindLabel).arg(doc.pages) : kindLabel);
    p.drawText(QRect(kMargin, 930, kPageW - 2 * kMargin, 30), Qt::AlignLeft,
               QStringLiteral("澄枫教育 内部资料 · 仅供学员学习使用"));
    p.setPen(Qt::black);
}

// A page of body text: a heading and paragraphs picked by the random generator.
void drawTextPage(QPainter &p, const QString &heading, QRandomGenerator &random)
{
    p.setFont(cjkFont(20, true));
    p.drawText(QRect(kMargin, 80, kPageW - 2 * kMargin, 40), Qt::AlignLeft | Qt::AlignVCenter, heading);
    p.setFont(cjkFont(15));
    int y = 140;
    const int sentences = int(std::size(kSentences));
    while (y < kPageH - 160) {
        QString paragraph = QStringLiteral("　　");
        const int count = 2 + int(random.bounded(3));
        // Consecutive sentences from a random start, so none repeats within a paragraph.
        const int start = int(random.bounded(sentences));
        for (int i = 0; i < count; ++i)
            paragraph += QString::fromUtf8(kSentences[(start + i) % sentences]);
        // The box ends 100 pixels above the bottom of the page: at y = 900 it is 123 high. The
        // paragraph is measured first, and one that would run past the box ends the page undrawn
        // instead of being cut off.
        const QRect box(kMargin, y, kPageW - 2 * kMargin, kPageH - 100 - y);
        const QRect used = p.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, paragraph);
        if (used.bottom() > kPageH - 100)
            break;
        p.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, paragraph);
        y = used.bottom() + 18;
    }
}

// Puts five questions on a page, numbered from firstNumber. Spacing follows the measured text:
// answer lines lie 30, 58 and 86 pixels below it and the next question starts at 130, so a long
// question pushes the rest down.
void drawQuestionPage(QPainter &p, int firstNumber, QRandomGenerator &random)
{
    p.setFont(cjkFont(15));
    int y = 90;
    const int sentences = int(std::size(kSentences));
    for (int i = 0; i < 5; ++i) {
        const QString text = QStringLiteral("第%1题　%2请结合实际谈谈你的看法。")
                                 .arg(firstNumber + i)
                                 .arg(QString::fromUtf8(kSentences[random.bounded(sentences)]));
        const QRect box(kMargin, y, kPageW - 2 * kMargin, 160);
        const QRect used = p.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, text);
        p.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        for (int line = 0; line < 3; ++line)
            p.drawLine(kMargin, used.bottom() + 30 + line * 28, kPageW - kMargin, used.bottom() + 30 + line * 28);
        p.setPen(Qt::black);
        y = used.bottom() + 130;
    }
}

// Pages that each carry a large photograph-like image of noise, which no
// compression shrinks much, until the file has reached its size.
void drawScanPages(PageWriter &writer, QBuffer &buffer, const seed::Document &doc)
{
    QPainter &p = writer.painter();
    // How many pages it takes to reach the size is unknown here, so the total is 0 and the cover
    // shows no count.
    writer.beginPage(1, 0);
    drawCover(p, doc, QStringLiteral("高清扫描"), false);
    QImage image(1800, 2400, QImage::Format_RGB32);
    QRandomGenerator random(doc.seed);
    int page = 1;
    // The writer streams each image out as it is drawn; the page cap is a safety net.
    const qint64 size = doc.minBytes > 0 ? doc.minBytes : kLargeDocumentBytes;
    // The cap grows in whole multiples of the default size: 120 MiB / 50 MiB gives 2, so 400
    // pages; below 100 MiB it is 200. The cover counts towards it.
    const int maxPages = int(200 * std::max<qint64>(1, size / kLargeDocumentBytes));
    while (buffer.size() < size && page < maxPages) {
        writer.beginPage(++page, 0);
        random.fillRange(reinterpret_cast<quint32 *>(image.bits()), image.sizeInBytes() / 4);
        p.drawImage(QRect(kMargin, 70, kPageW - 2 * kMargin, kPageH - 150), image);
        const QRect label(kMargin + 20, 90, 260, 40);
        p.fillRect(label, Qt::white);
        p.setFont(cjkFont(16, true));
        p.drawText(label, Qt::AlignCenter, QStringLiteral("真题扫描件 · 第 %1 页").arg(page - 1));
    }
}

} // namespace

namespace {
// A long lecture's outline: its cover, then each lecture of ten pages with its first
// and sixth page under it. Shorter lectures carry none.
QList<OutlineEntry> outlineOf(const seed::Document &doc)
{
    QList<OutlineEntry> entries;
    if (doc.kind != seed::DocumentKind::LongLecture)
        return entries;
    entries.append({QStringLiteral("封面"), 1, 0});
    // Page 1 is the cover, so lectures start on pages 2, 12, 22. With 25 pages the third gets no
    // second entry, as 27 is past the end. The step of ten must match the headings in
    // renderDocument.
    for (int first = 2, n = 1; first <= doc.pages; first += 10, ++n) {
        entries.append({QStringLiteral("第%1讲　真题精讲").arg(n), first, 0});
        entries.append({QStringLiteral("真题精讲（1）"), first, 1});
        if (first + 5 <= doc.pages)
            entries.append({QStringLiteral("真题精讲（6）"), first + 5, 1});
    }
    return entries;
}
} // namespace

QByteArray renderDocument(const seed::Document &doc)
{
    if (doc.kind == seed::DocumentKind::ManyPages)
        return writeSmallPages(doc.pages);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Lives in its own block because its destructor ends the painter, which writes the end of
        // the PDF; buffer.data() below must come after that.
        PageWriter writer(&buffer, doc);
        QPainter &p = writer.painter();
        QRandomGenerator random(doc.seed);
        switch (doc.kind) {
        case seed::DocumentKind::LargeScan:
            drawScanPages(writer, buffer, doc);
            break;
        case seed::DocumentKind::QuestionBook:
            writer.beginPage(1, doc.pages);
            drawCover(p, doc, QStringLiteral("题本"));
            for (int n = 2; n <= doc.pages; ++n) {
                writer.beginPage(n, doc.pages);
                // Five questions a page after the cover: page 2 starts at question 1, page 3 at 6.
                drawQuestionPage(p, (n - 2) * 5 + 1, random);
            }
            break;
        case seed::DocumentKind::ManyPages: // written above
            break;
        case seed::DocumentKind::Lecture:
        case seed::DocumentKind::LongLecture:
            writer.beginPage(1, doc.pages);
            drawCover(p, doc, QStringLiteral("讲义"));
            for (int n = 2; n <= doc.pages; ++n) {
                writer.beginPage(n, doc.pages);
                // Page 27 gives 25 / 10 + 1 = 3 and 25 % 10 + 1 = 6: lecture 3, part 6.
                const QString heading = doc.kind == seed::DocumentKind::LongLecture
                    ? QStringLiteral("第%1讲　真题精讲（%2）").arg((n - 2) / 10 + 1).arg((n - 2) % 10 + 1)
                    : QStringLiteral("%1（%2）").arg(doc.subtitle).arg(n - 1);
                drawTextPage(p, heading, random);
            }
            break;
        }
    }
    return withOutline(buffer.data(), outlineOf(doc));
}

QByteArray installerBytes()
{
    // About 6 MiB so that the download shows its progress for a moment.
    QByteArray bytes(6 * 1024 * 1024, '\0');
    // The fixed seed gives the same bytes on each run.
    QRandomGenerator random(20240131);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    // Two bytes replace two, so the length stays; Windows executables begin with this mark.
    bytes.replace(0, 2, "MZ");
    return bytes;
}

} // namespace devserver
