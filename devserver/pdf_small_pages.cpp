// Many small pages written as PDF text: a catalogue, one page tree, one font, and per
// page its dictionary and a content stream that prints its number.
#include "pdf_factory.h"

#include <QList>

namespace devserver {

// Writes the objects in number order and notes where each begins, for the table at the end. A
// count below 1 still gives one page.
QByteArray writeSmallPages(int pages)
{
    pages = std::max(1, pages);
    QByteArray out("%PDF-1.4\n");
    out.reserve(qsizetype(pages) * 280 + 4096);
    // Three pages make 9 objects: pages 4, 6, 8 with contents 5, 7, 9. The /Kids list and the page
    // loop must keep to the same 4 + 2 * page.
    const int objects = 3 + 2 * pages; // 1 catalogue, 2 pages, 3 font, then page and content
    QList<qint64> offsets(objects + 1, 0);
    const auto begin = [&](int number) {
        // Taken before the header is added, as the table must point at the object's number.
        offsets[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n";
    };
    begin(1);
    out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    out += "<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [";
    for (int page = 0; page < pages; ++page)
        out += QByteArray::number(4 + 2 * page) + " 0 R ";
    out += "] >>\nendobj\n";
    begin(3);
    out += "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
    for (int page = 0; page < pages; ++page) {
        const int number = 4 + 2 * page;
        begin(number);
        out += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 297] /Resources << /Font << /F1 3 0 R >> >> "
               "/Contents "
            + QByteArray::number(number + 1) + " 0 R >>\nendobj\n";
        const QByteArray text = "BT /F1 48 Tf 60 130 Td (" + QByteArray::number(page + 1) + ") Tj ET";
        begin(number + 1);
        // /Length counts the text alone, not the line breaks around it.
        out += "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream\nendobj\n";
    }
    const qint64 xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects + 1) + "\n0000000000 65535 f \n";
    // Starts at 1 because object 0 is the free entry written above. The space before the newline
    // keeps each entry at the required 20 bytes.
    for (int number = 1; number <= objects; ++number)
        out += QByteArray::number(offsets[number]).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace devserver
