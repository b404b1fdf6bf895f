/*
 * Appends an incremental update to a finished PDF, treating the file as text. Regular expressions
 * pick out the catalog, the page list, the object count and the last cross-reference offset; these
 * lookups come before any output, so a failed one can return the input untouched. Entries become
 * numbered nodes before anything is written, because an item names its parent, neighbours and
 * children by object number, including ones written later. The offsets noted while appending then
 * form the new cross-reference table.
 */
#include "pdf_outline.h"

#include <QRegularExpression>
#include <QStringList>

namespace devserver {

namespace {

// Writes a PDF hex string: the byte order mark FEFF, then four digits per UTF-16 code unit, so "1"
// becomes FEFF0031. Without the padding the digits would group wrongly.
QByteArray utf16Hex(const QString &text)
{
    QByteArray out("<FEFF");
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// nodes[i] belongs to entries[i]. children holds indexes into nodes too, while object is a PDF
// object number.
struct Node
{
    int object = 0;
    int parent = 0; // index into nodes, -1 for the root's children
    QList<int> children;
};

} // namespace

QByteArray withOutline(const QByteArray &pdf, const QList<OutlineEntry> &entries)
{
    if (entries.isEmpty())
        return pdf;
    // Latin-1 maps each byte to one character, so the catalog text captured here turns back into
    // the same bytes below.
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression rootRe(QStringLiteral("/Root (\\d+) 0 R"));
    static const QRegularExpression sizeRe(QStringLiteral("trailer\\s*<<\\s*/Size (\\d+)"));
    static const QRegularExpression infoRe(QStringLiteral("/Info (\\d+) 0 R"));
    static const QRegularExpression startRe(QStringLiteral("startxref\\s*(\\d+)\\s*%%EOF\\s*$"));
    const auto root = rootRe.match(text, text.lastIndexOf(QStringLiteral("trailer")));
    const auto size = sizeRe.match(text);
    const auto start = startRe.match(text);
    if (!root.hasMatch() || !size.hasMatch() || !start.hasMatch())
        return pdf;
    const int catalog = root.captured(1).toInt();
    // The page list: the Kids of the Pages object the catalog names.
    const QRegularExpression catalogRe(QStringLiteral("\\n%1 0 obj\\s*<<(.*?)>>\\s*endobj").arg(catalog),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto catalogMatch = catalogRe.match(text);
    static const QRegularExpression pagesRe(QStringLiteral("/Pages (\\d+) 0 R"));
    const auto pagesRef = pagesRe.match(catalogMatch.captured(1));
    if (!catalogMatch.hasMatch() || !pagesRef.hasMatch())
        return pdf;
    const QRegularExpression kidsRe(
        QStringLiteral("\\n%1 0 obj\\s*<<\\s*/Type /Pages\\s*/Kids\\s*\\[([^\\]]*)\\]").arg(pagesRef.captured(1)));
    const auto kids = kidsRe.match(text);
    if (!kids.hasMatch())
        return pdf;
    QList<int> pages;
    static const QRegularExpression refRe(QStringLiteral("(\\d+) 0 R"));
    for (auto it = refRe.globalMatch(kids.captured(1)); it.hasNext();)
        pages << it.next().captured(1).toInt();

    // Objects: the outline root, then one per entry.
    int next = size.captured(1).toInt();
    // /Size is one above the highest object number, so numbering goes on from it: with /Size 40
    // the root is 40 and the first entry 41.
    const int outlineRoot = next++;
    QList<Node> nodes;
    QList<int> top;
    int lastTop = -1;
    for (const OutlineEntry &e : entries) {
        Node n;
        n.object = next++;
        // A nested entry with no top entry before it gets -1 and joins the top level, so top has
        // at least one element below.
        n.parent = e.level > 0 ? lastTop : -1;
        const int index = int(nodes.size());
        nodes << n;
        if (n.parent >= 0)
            nodes[n.parent].children << index;
        else {
            top << index;
            lastTop = index;
        }
    }
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QList<std::pair<int, qsizetype>> offsets;
    const auto begin = [&](int object) {
        offsets.append({object, out.size()});
        out += QByteArray::number(object) + " 0 obj\n";
    };
    const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
    // The catalog again, now with its outline shown when the document opens.
    begin(catalog);
    // Keeps the old object number, so references to the catalog still hold and the newer table
    // entry leads to this copy.
    out += "<<" + catalogMatch.captured(1).toLatin1() + "/Outlines " + ref(outlineRoot)
        + "\n/PageMode /UseOutlines\n>>\nendobj\n";
    begin(outlineRoot);
    out += "<< /Type /Outlines /First " + ref(nodes[top.first()].object) + " /Last " + ref(nodes[top.last()].object)
        + " /Count " + QByteArray::number(entries.size()) + " >>\nendobj\n";
    for (int i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        const QList<int> &siblings = n.parent >= 0 ? nodes[n.parent].children : top;
        const int at = int(siblings.indexOf(i));
        // In a 10-page file, page 14 is pulled back to 10, index 9.
        const int page = qBound(1, entries[i].page, int(pages.size())) - 1;
        begin(n.object);
        out += "<< /Title " + utf16Hex(entries[i].title) + " /Parent "
            + ref(n.parent >= 0 ? nodes[n.parent].object : outlineRoot) + " /Dest [" + ref(pages.value(page))
            + " /XYZ null null null]";
        if (at > 0)
            out += " /Prev " + ref(nodes[siblings[at - 1]].object);
        if (at + 1 < siblings.size())
            out += " /Next " + ref(nodes[siblings[at + 1]].object);
        // A positive /Count shows the item unfolded, which is why the root's count covers all
        // entries.
        if (!n.children.isEmpty())
            out += " /First " + ref(nodes[n.children.first()].object) + " /Last " + ref(nodes[n.children.last()].object)
                + " /Count " + QByteArray::number(n.children.size());
        out += " >>\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n";
    std::sort(offsets.begin(), offsets.end());
    // Each object gets its own one-entry subsection, since the catalog's number need not adjoin
    // the new ones. An entry must be exactly 20 bytes, trailing space included.
    for (const auto &[object, offset] : offsets)
        out += QByteArray::number(object) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    const auto info = infoRe.match(text);
    out += "trailer\n<< /Size " + QByteArray::number(next) + " /Root " + ref(catalog);
    if (info.hasMatch())
        out += " /Info " + ref(info.captured(1).toInt());
    // /Prev leads to the old table, where the objects not rewritten are still found.
    out += " /Prev " + start.captured(1).toLatin1() + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace devserver
