// Writes a picture's pixels as a C++ source, for a picture the program must show on
// its first frame: drawn from memory, it needs no image decoder, no scan of the image
// plugins and no buffer of its own.
//   tessary-embed-pixels <picture> <output.cpp> <name> [WIDTHxHEIGHT]
// With a size, the picture is first scaled to it (smoothly), so that it is drawn
// at the size it is shown without being scaled on every paint.
// defines `extern const int <name>Width, <name>Height;` and
// `extern const unsigned int <name>Pixels[];` (premultiplied ARGB, one word a pixel,
// rows top to bottom).
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <picture> <output.cpp> <name> [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QImage picture = QImage(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (argc == 5) {
        const QList<QByteArray> parts = QByteArray(argv[4]).split('x');
        const int width = parts.size() == 2 ? parts[0].toInt() : 0;
        const int height = parts.size() == 2 ? parts[1].toInt() : 0;
        if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
            std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[4]);
            return 2;
        }
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QByteArray name(argv[3]);
    QByteArray out;
    out += "// Generated at build time by tessary-embed-pixels from " + QFile::encodeName(source) + ". Do not edit.\n";
    out += "extern const int " + name + "Width = " + QByteArray::number(picture.width()) + ";\n";
    out += "extern const int " + name + "Height = " + QByteArray::number(picture.height()) + ";\n";
    out += "extern const unsigned int " + name + "Pixels[] = {\n";
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            out += "0x" + QByteArray::number(row[x], 16) + "u,";
        out += '\n';
    }
    out += "};\n";
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
