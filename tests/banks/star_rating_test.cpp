// The star row: which stars are full, partial or empty, how a partial star is
// drawn, and tapping.
#include "component/star_rating/star_rating.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using Fill = StarRating::Fill;

// Runs each rating through starsFor and compares all five stars. Only a remainder makes a partial
// star: 3.5 gives three full stars, a partial one of 0.5 and an empty one, while 3 goes straight
// from full to empty.
TEST(StarRatingStars, FillsFollowTheRating)
{
    struct Case
    {
        double rating;
        QList<Fill> fills;
        double partial; // fraction of the partial star, if any
    };
    const QList<Case> cases = {
        {0, {Fill::Empty, Fill::Empty, Fill::Empty, Fill::Empty, Fill::Empty}, 0},
        {5, {Fill::Full, Fill::Full, Fill::Full, Fill::Full, Fill::Full}, 0},
        {3.5, {Fill::Full, Fill::Full, Fill::Full, Fill::Partial, Fill::Empty}, 0.5},
        {3, {Fill::Full, Fill::Full, Fill::Full, Fill::Empty, Fill::Empty}, 0},
        {0.25, {Fill::Partial, Fill::Empty, Fill::Empty, Fill::Empty, Fill::Empty}, 0.25},
        {4.9, {Fill::Full, Fill::Full, Fill::Full, Fill::Full, Fill::Partial}, 0.9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rating);
        const QList<StarRating::Star> stars = StarRating::starsFor(c.rating);
        // Stops the test on a wrong count, since the loop below indexes five stars.
        ASSERT_EQ(stars.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(stars[i].fill, c.fills[i]) << "star " << i;
            if (stars[i].fill == Fill::Partial) {
                // Compared with a tolerance because 4.9 minus 4 is not exactly 0.9 in binary
                // floating point.
                EXPECT_NEAR(stars[i].fraction, c.partial, 1e-9);
            }
        }
    }
}

TEST(StarRatingStars, HalfClipperKeepsTheLeftPartAndReclipsOnChange)
{
    // The clip starts at the left edge, keeps the full height and takes the given fraction of the
    // width: 0.5 of 20 is 10, and 0.3 of 40 is 12.
    const _HalfClipper half(0.5);
    EXPECT_EQ(half.getClip(QSizeF(20, 20)), QRectF(0, 0, 10, 20));
    EXPECT_EQ(_HalfClipper(0.3).getClip(QSizeF(40, 30)), QRectF(0, 0, 12, 30));
    EXPECT_FALSE(half.shouldReclip(_HalfClipper(0.5)));
    EXPECT_TRUE(half.shouldReclip(_HalfClipper(0.75)));
}

namespace {

// Counts the amber pixels of one star's cell, split into its left and right halves.
std::pair<int, int> amberHalves(const QImage &image, int star, int size)
{
    int left = 0, right = 0;
    for (int y = 0; y < size; ++y)
        for (int x = star * size; x < (star + 1) * size; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The white background fails this test on its blue of 255, so pixels the row leaves
            // unpainted are not counted.
            const bool amber = c.red() > 200 && c.green() > 140 && c.blue() < 90 && c.alpha() > 200;
            if (amber)
                (x < star * size + size / 2 ? left : right)++;
        }
    return {left, right};
}

QImage render(StarRating &row)
{
    QImage image(row.sizeHint(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    row.resize(row.sizeHint());
    row.render(&image);
    return image;
}

} // namespace

TEST(StarRatingDrawing, AHalfStarIsAmberOnTheLeftOnly)
{
    // An even size puts the middle of a cell on a pixel boundary. The fourth star covers x from
    // 120 to 159, and its amber must end before 140.
    const int size = 40;
    StarRating row(3.5, size);
    EXPECT_EQ(row.sizeHint(), QSize(5 * size, size));
    const QImage image = render(row);
    for (int star = 0; star < 3; ++star) {
        const auto [left, right] = amberHalves(image, star, size);
        EXPECT_GT(left, 50) << star;
        EXPECT_GT(right, 50) << star;
    }
    const auto [halfLeft, halfRight] = amberHalves(image, 3, size);
    EXPECT_GT(halfLeft, 50);
    EXPECT_EQ(halfRight, 0);
    const auto [emptyLeft, emptyRight] = amberHalves(image, 4, size);
    EXPECT_EQ(emptyLeft + emptyRight, 0);

    // The same widget is drawn again, so a setter that kept the old stars would leave amber in the
    // second image.
    row.setRating(0);
    const QImage none = render(row);
    for (int star = 0; star < 5; ++star) {
        const auto [left, right] = amberHalves(none, star, size);
        EXPECT_EQ(left + right, 0);
    }
}

TEST(StarRatingTaps, ATapReportsItsStarOnlyWithACallback)
{
    const int size = 30;
    QList<int> taps;
    StarRating row(2.0, size, [&](int star) { taps << star; });
    row.resize(row.sizeHint());
    // The clicks land in the middle of each cell: x is 15 for star 1 and 135 for star 5.
    for (int star = 1; star <= 5; ++star)
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(size * (star - 1) + size / 2, size / 2));
    EXPECT_EQ(taps, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(row.cursor().shape(), Qt::PointingHandCursor);

    // An empty callback turns interaction off: the next click adds nothing, so the count stays at
    // five, and the cursor goes back to the arrow.
    row.setOnTap({});
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(size / 2, size / 2));
    EXPECT_EQ(taps.size(), 5);
    EXPECT_FALSE(row.isInteractive());
    EXPECT_EQ(row.cursor().shape(), Qt::ArrowCursor);
}
