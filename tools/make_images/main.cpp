// Draws every picture the screens name and writes it into assets/images (or the
// folder given with --out). With picture names as arguments, writes only those.
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// `file` is both the name written in the output folder and the name accepted on the command line.
struct Picture
{
    const char *file;
    QImage (*draw)();
    int quality; // JPEG quality; PNGs are written with the strongest compression
};

// Pictures are drawn in this order, whatever the order of the names given as arguments.
const Picture kPictures[] = {
    {"exam_banner_logo.png", pictures::bannerLogo, 0},
    {"app_logo.png", pictures::appLogo, 0},
    {"cat.jpeg", pictures::catHead, 92},
    {"home_exam_pg.png", pictures::examCard, 0},
    {"home_lecture_pg.png", pictures::lectureCard, 0},
    {"home_note_pg.png", pictures::noteCard, 0},
    {"home_psychology_pg.png", pictures::psychologyCard, 0},
    {"exam_page_bg.png", pictures::examPageBackground, 0},
    {"lecture_page_bg.png", pictures::lecturePageBackground, 0},
    {"note_page_bg.png", pictures::notePageBackground, 0},
    {"psy_page_bg.png", pictures::psyPageBackground, 0},
    {"no_questions_bg.jpg", pictures::noQuestions, 90},
    {"question_icon.png", pictures::questionIcon, 0},
};

// Writes the picture, then reads it back: a file the program could not decode
// must fail here, not on a student's screen.
bool write(const Picture &pic, const QDir &dir)
{
    const QImage image = pic.draw();
    const QString path = dir.filePath(QString::fromLatin1(pic.file));
    QImageWriter writer(path);
    writer.setQuality(pic.quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", pic.file, qPrintable(writer.errorString()));
        return false;
    }
    QImageReader reader(path);
    const QImage back = reader.read();
    // Only the size is compared, since JPEG does not return the exact pixels.
    if (back.isNull() || back.size() != image.size()) {
        std::fprintf(stderr, "%s: written file does not read back (%s)\n", pic.file, qPrintable(reader.errorString()));
        return false;
    }
    std::printf("%-24s %5dx%-4d %7lld bytes\n", pic.file, image.width(), image.height(),
                static_cast<long long>(QFileInfo(path).size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // This must come before the QGuiApplication, whose constructor picks the platform. The
    // offscreen one needs no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outDir = QStringLiteral(TESSARY_IMAGES_DIR);
    QStringList only;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // The folder is consumed here, so it may itself begin with a dash. A final --out with
        // nothing after it falls through to the usage message.
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: tessary-make-images [--out DIR] [picture file names]\n");
            return 2;
        } else
            only << args[i];
    }
    // All names are checked before drawing starts, so a mistyped one stops the run with nothing
    // written. Exit code 2 means a bad command line, 1 a failure while working.
    for (const QString &name : only) {
        const bool known = std::any_of(std::begin(kPictures), std::end(kPictures),
                                       [&](const Picture &p) { return name == QLatin1String(p.file); });
        if (!known) {
            std::fprintf(stderr, "unknown picture: %s\n", qPrintable(name));
            return 2;
        }
    }

    QDir dir(outDir);
    // Creates the folder itself with any missing parents, and succeeds if it already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    bool ok = true;
    try {
        // write stands left of && so that it still runs after an earlier failure: the remaining
        // pictures are written and the exit code is 1. An exception instead ends the loop, leaving
        // the files already written in place.
        for (const Picture &pic : kPictures)
            if (only.isEmpty() || only.contains(QLatin1String(pic.file)))
                ok = write(pic, dir) && ok;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
