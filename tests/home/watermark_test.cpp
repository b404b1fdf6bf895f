// The watermark: what it draws, when it redraws, and that input passes through it.
#include "../support/test_util.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "component/watermark/watermark_painter.h"
#include "component/watermark/watermark_widget.h"
#include "home_fixture.h"
#include "state.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Paints onto a fully transparent image, so that any pixel with alpha is ink of the watermark.
// Only the exam code is filled in; the other fields of the record keep their defaults.
QImage render(QSize size, const QString &examCode)
{
    LoginData record;
    record.examCode = examCode;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    WatermarkPainter(record).paint(painter, QSizeF(size));
    // The painter has to let go of the image before it is returned, since an image should not be
    // copied or read while it is being painted on.
    painter.end();
    return image;
}

// Ink of one cell: alpha-weighted centroid, principal direction and spread.
struct Ink
{
    // Sum of alpha values, not a pixel count. Zero means the cell has no ink, and the other fields
    // then stay at zero too.
    double weight = 0;
    QPointF centre;
    double angle = 0;  // radians, y pointing down
    double length = 0; // standard deviation along the principal direction
};

// One pass collects the alpha-weighted sums of x, y and their products; these become variances and
// a covariance, from which direction and spread follow. No knowledge of the text is needed, so the
// tilt is measured independently of the painter.
Ink inkIn(const QImage &image, const QRect &cell)
{
    Ink ink;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const double a = qAlpha(image.pixel(x, y));
            if (a == 0)
                continue;
            ink.weight += a;
            sx += a * x;
            sy += a * y;
            sxx += a * x * x;
            syy += a * y * y;
            sxy += a * x * y;
        }
    }
    // An empty cell would otherwise divide by zero below.
    if (ink.weight == 0)
        return ink;
    const double mx = sx / ink.weight, my = sy / ink.weight;
    const double cxx = sxx / ink.weight - mx * mx, cyy = syy / ink.weight - my * my, cxy = sxy / ink.weight - mx * my;
    ink.centre = {mx, my};
    // The direction of the longest spread. For ink along a line rising to the right, with cxx =
    // cyy = 1 and cxy = -1, this gives half of atan2(-2, 0), about -0.785 rad: negative, as y
    // points down.
    ink.angle = 0.5 * std::atan2(2 * cxy, cxx - cyy);
    // Mean plus spread is the larger eigenvalue of the covariance matrix, the variance along the
    // principal direction. In the same example both are 1, so the length is the square root of 2.
    const double mean = (cxx + cyy) / 2, spread = std::sqrt((cxx - cyy) * (cxx - cyy) / 4 + cxy * cxy);
    ink.length = std::sqrt(mean + spread);
    return ink;
}

// Largest channel difference of two pictures of the same size (premultiplied).
int largestDifference(const QImage &a, const QImage &b)
{
    // Both pictures are brought to one format so that equal byte positions hold equal channels;
    // each pixel takes four bytes.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One more than any two bytes can differ, so pictures of unequal size fail every tolerance
    // used here.
    if (x.size() != y.size())
        return 256;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            largest = qMax(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

// The area is split into five columns and four rows. Both corners of the QRect are inclusive,
// hence the -1, and neighbours use the same rounded edge, so cells neither overlap nor leave gaps.
// At 1500 x 1000, column 2 of row 1 covers x 600 to 899 and y 250 to 499.
QRect cellRect(QSize size, int column, int row)
{
    const double w = size.width() / 5.0, h = size.height() / 4.0;
    return QRect(QPoint(qRound(column * w), qRound(row * h)),
                 QPoint(qRound((column + 1) * w) - 1, qRound((row + 1) * h) - 1));
}

TEST(WatermarkPainterTest, TextNamesTheBrandAndTheExamCode)
{
    EXPECT_EQ(WatermarkPainter::text(QStringLiteral("13800001111")), QStringLiteral("澄枫教育（13800001111）"));
    // An empty code leaves the brackets in place with nothing between them.
    EXPECT_EQ(WatermarkPainter::text(QString()), QStringLiteral("澄枫教育（）"));
}

// Extent of a cell's ink along the text's direction (u) and across it (v), measured
// from the cell's centre.
struct Extent
{
    // The limits start the wrong way round so that the first inked pixel replaces them all.
    // Without ink, each minimum stays above its maximum.
    double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
};

Extent extentIn(const QImage &image, const QRect &cell, double angle)
{
    Extent e;
    const QPointF centre = QRectF(cell).center();
    const double c = std::cos(angle), s = std::sin(angle);
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // Faint pixels at the smoothed edges of the glyphs are left out, as they would push
            // the limits outwards.
            if (qAlpha(image.pixel(x, y)) < 20)
                continue;
            // Half a pixel is added to measure from the pixel's centre; the cell's centre is a
            // real-valued point as well.
            const double dx = x + 0.5 - centre.x(), dy = y + 0.5 - centre.y();
            // Turns the offset into the text's own axes. With an angle of -0.5, u grows along the
            // text to the upper right and v grows downwards across it.
            const double u = dx * c + dy * s, v = -dx * s + dy * c;
            e.minU = qMin(e.minU, u);
            e.maxU = qMax(e.maxU, u);
            e.minV = qMin(e.minV, v);
            e.maxV = qMax(e.maxV, v);
        }
    }
    return e;
}

TEST(WatermarkPainterTest, DrawsTwentyTiltedCopiesCentredInTheirCells)
{
    const QSize size(1500, 1000);
    const QString code = QStringLiteral("ABC123");
    const QImage image = render(size, code);
    // The expected box is measured with this font, so family and pixel size have to match what the
    // painter uses.
    QFont font(QStringLiteral("OPPOSans"));
    font.setPixelSize(24);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(WatermarkPainter::text(code));
    const double textHeight = metrics.height();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
            const QRect cell = cellRect(size, column, row);
            const Ink ink = inkIn(image, cell);
            ASSERT_GT(ink.weight, 0);
            // The angle comes from the ink, whose shape differs a little from the text's box, so
            // it is given a small tolerance.
            EXPECT_NEAR(ink.angle, -0.5, 0.06) << "rises towards the right";
            // The text's box, turned by -0.5 rad, is centred on the cell's centre: its
            // first glyph starts at the box's left edge and nothing leaves the box.
            const Extent e = extentIn(image, cell, -0.5);
            EXPECT_NEAR(e.minU, -textWidth / 2, 4);
            EXPECT_LE(e.maxU, textWidth / 2 + 1);
            // The right side has a looser limit than the left, because the last glyph may leave
            // blank space inside its advance. The ink must still end within 30 pixels of the box's
            // edge.
            EXPECT_GT(e.maxU, textWidth / 2 - 30);
            EXPECT_GE(e.minV, -textHeight / 2 - 1);
            EXPECT_LE(e.maxV, textHeight / 2 + 1);
            // Ink lies on both sides of the line through the cell's centre, so the text cannot sit
            // wholly above or below it.
            EXPECT_LT(e.minV, 0);
            EXPECT_GT(e.maxV, 0);
        }
    }
}

TEST(WatermarkPainterTest, UsesQuietGreyAtThirtyPercent)
{
    const QImage image = render(QSize(1000, 800), QStringLiteral("Z9"));
    int maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y); // premultiplied
            const int alpha = qAlpha(pixel);
            maxAlpha = qMax(maxAlpha, alpha);
            // In a premultiplied picture each channel is already scaled by alpha. At alpha 77 the
            // grey 0x9E, or 158, is stored as 77 * 158 / 255, about 48; a transparent pixel must
            // hold 0.
            const int grey = qRound(alpha * 0x9E / 255.0);
            ASSERT_NEAR(qRed(pixel), grey, 1) << x << "," << y;
            ASSERT_NEAR(qGreen(pixel), grey, 1);
            ASSERT_NEAR(qBlue(pixel), grey, 1);
        }
    }
    // Thirty percent of 255 is 76.5. Taking the maximum over the picture finds the fully covered
    // pixels, as smoothed edges have less.
    EXPECT_NEAR(maxAlpha, 77, 1);
}

TEST(WatermarkPainterTest, AWiderAreaSpreadsTheSameTextOverWiderCells)
{
    const QSize narrow(1200, 800), wide(2400, 800);
    // The same cell of both pictures is compared: 240 x 200 pixels in the narrow one, 480 x 200 in
    // the wide one. Equal spread and weight mean the text was not stretched with its cell.
    const Ink a = inkIn(render(narrow, QStringLiteral("A1")), cellRect(narrow, 2, 1));
    const Ink b = inkIn(render(wide, QStringLiteral("A1")), cellRect(wide, 2, 1));
    EXPECT_NEAR(b.length, a.length, a.length * 0.02) << "the text size stays 24";
    EXPECT_NEAR(b.weight, a.weight, a.weight * 0.02);
    // The centroids lie at different places in the two pictures, so each is taken relative to its
    // own cell's centre.
    EXPECT_NEAR(b.centre.x() - QRectF(cellRect(wide, 2, 1)).center().x(),
                a.centre.x() - QRectF(cellRect(narrow, 2, 1)).center().x(), 1)
        << "placed the same way in its cell";
}

// A changed user alone asks for no repaint, because the drawn text contains just the exam code.
// The question is put to the new painter, with the old one as its argument.
TEST(WatermarkPainterTest, RepaintsOnlyForAnotherExamCode)
{
    auto painter = [](const QString &user, const QString &code) {
        LoginData record;
        record.user = user;
        record.examCode = code;
        return WatermarkPainter(record);
    };
    struct Case
    {
        WatermarkPainter old, now;
        bool repaint;
    };
    const Case cases[] = {
        {painter(QStringLiteral("a"), QStringLiteral("1")), painter(QStringLiteral("a"), QStringLiteral("1")), false},
        {painter(QStringLiteral("a"), QStringLiteral("1")), painter(QStringLiteral("b"), QStringLiteral("1")), false},
        {painter(QStringLiteral("a"), QStringLiteral("1")), painter(QStringLiteral("a"), QStringLiteral("2")), true},
        {painter(QStringLiteral("a"), QString()), painter(QStringLiteral("a"), QStringLiteral("2")), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.now.shouldRepaint(c.old), c.repaint);
}

using WatermarkWidgetTest = HomeFrameTest;

TEST_F(WatermarkWidgetTest, DrawsTheStoredCodeAndRedrawsOnlyForANewSize)
{
    storeRecord(QStringLiteral("张三"), QStringLiteral("EX-77"));
    WatermarkWidget widget;
    widget.resize(600, 400);
    // The widget does not have the record at once, so the wait comes before the first grab; that
    // way the first drawing already shows the code.
    ASSERT_TRUE(waitUntil([&] { return widget.loginData().has_value(); }));
    EXPECT_EQ(widget.loginData()->examCode, QStringLiteral("EX-77"));
    const QImage first = widget.grab().toImage();
    // Each grab paints the widget, and update asks for another paint. The count of 1 afterwards
    // shows that the later paints reuse the first drawing.
    widget.grab();
    widget.update();
    widget.grab();
    EXPECT_EQ(widget.renderCount(), 1);
    EXPECT_LE(largestDifference(first, render(QSize(600, 400), QStringLiteral("EX-77"))), 2)
        << "the widget shows the painter's drawing";
    widget.resize(800, 400);
    widget.grab();
    EXPECT_EQ(widget.renderCount(), 2);
    // Cells of whole pixels are stamped from one copy, others drawn whole: the same picture.
    for (const QSize size : {QSize(1600, 900), QSize(803, 401)}) {
        // At 1600 x 900 a cell is exactly 320 x 225; at 803 x 401 it is 160.6 x 100.25. The two
        // sizes thus take both ways of drawing, and each is compared with the painter's own
        // picture.
        widget.resize(size);
        EXPECT_LE(largestDifference(widget.grab().toImage(), render(size, QStringLiteral("EX-77"))), 2)
            << size.width() << "x" << size.height();
    }
}

// A page with a button and a tall scrolling list, opened as a tab.
struct InputPage
{
    // The page is made without a parent and passed on to a sidebar entry; the button and the
    // scroll area are its children and go with it.
    QWidget *page = new QWidget;
    QPushButton *button = new QPushButton(QStringLiteral("按钮"), page);
    QScrollArea *scroll = new QScrollArea(page);
    int clicks = 0;

    InputPage()
    {
        auto *column = new QVBoxLayout(page);
        column->addWidget(button);
        auto *tall = new QWidget;
        // Much taller than the viewport, so the scroll bar has a range and a wheel step can move
        // it.
        tall->setMinimumHeight(3000);
        scroll->setWidget(tall);
        column->addWidget(scroll, 1);
        // The handler keeps a pointer to this struct, so the struct must stay where it is,
        // uncopied, for as long as the button can be clicked.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
};

TEST_F(WatermarkWidgetTest, ClicksAndWheelEventsReachTheControlsBeneath)
{
    openHome();
    InputPage input;
    TabBarLogic::addPage(makeSidebarTree(QStringLiteral("star"), QStringLiteral("输入"), input.page));
    ASSERT_TRUE(waitUntil([&] { return input.page->isVisible(); }, "the input page on screen"));
    WatermarkWidget *mark = home->watermark();
    ASSERT_TRUE(mark->isVisible());
    // Without this the controls might simply lie outside the watermark, and the click would prove
    // nothing.
    ASSERT_EQ(mark->geometry(), home->rect()) << "the watermark covers the whole frame";
    ASSERT_TRUE(input.button->isVisible());

    click(input.button);
    EXPECT_EQ(input.clicks, 1);

    QWidget *top = window.get();
    const QPoint at = input.scroll->viewport()->mapTo(top, input.scroll->viewport()->rect().center());
    // The point of the wheel event has to lie under the watermark for the same reason as the
    // click.
    ASSERT_TRUE(mark->geometry().contains(mark->mapFrom(top, at)));
    // Wheel events go to the widget found under the pointer, as the window does it.
    QWidget *target = top->childAt(at);
    // childAt skips widgets that are transparent for mouse events, so the search gets past the
    // watermark only if it is marked that way.
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(top, at);
    // A delta of -120 is one notch towards the user, which scrolls down; the bar starts at 0, so
    // any movement shows as a value above it.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    EXPECT_GT(input.scroll->verticalScrollBar()->value(), 0);
}

TEST_F(WatermarkWidgetTest, IsShownOnlyWhileTheFlagIsSet)
{
    openHome();
    EXPECT_TRUE(home->watermark()->isVisible());
    // The checks follow without a wait: the watermark has to react to the flag as soon as it is
    // set, in both directions.
    appState().waterMark.set(false);
    EXPECT_FALSE(home->watermark()->isVisible());
    appState().waterMark.set(true);
    EXPECT_TRUE(home->watermark()->isVisible());
}

} // namespace
