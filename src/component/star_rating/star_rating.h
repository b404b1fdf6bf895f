#pragma once
// A row of five stars showing a real-valued rating, optionally reporting a tapped
// star (1 to 5). A fractional star is an outlined star with a filled one on top,
// clipped to the left part of its width.
// From the keyboard an active row takes the Tab focus: the arrow keys (and Home,
// End) choose one to five stars, Enter or Space reports that choice as a tap on
// that star would. Screen readers read it as a slider whose value is the choice.
#include <QColor>
#include <QRectF>
#include <QWidget>
#include <functional>

// Clips a star to the left `fraction` of its width, over the full height. The
// rectangle is worked out again only when the fraction or the size changes.
class _HalfClipper
{
public:
    explicit _HalfClipper(double fraction = 0) : m_fraction(fraction) { }
    double fraction() const { return m_fraction; }
    QRectF getClip(const QSizeF &size) const { return {0, 0, size.width() * m_fraction, size.height()}; }
    bool shouldReclip(const _HalfClipper &old) const { return old.m_fraction != m_fraction; }

private:
    double m_fraction;
};

class StarRating : public QWidget
{
    Q_OBJECT
public:
    enum class Fill { Empty, Partial, Full };
    struct Star
    {
        Fill fill = Fill::Empty;
        double fraction = 0; // the filled part, 0 to 1
        bool operator==(const Star &) const = default;
    };

    static constexpr int kStarCount = 5;

    StarRating(double rating, double size, std::function<void(int)> onTap = {}, QWidget *parent = nullptr);

    void setRating(double rating);
    double rating() const { return m_rating; }
    // Present only while tapping is allowed; an empty function makes the row inert.
    void setOnTap(std::function<void(int)> onTap);
    bool isInteractive() const { return bool(m_onTap); }

    // The stars chosen from the keyboard, 0 before any arrow key.
    int keyboardChoice() const { return m_choice; }
    // The student's own rating (1 to 5) once given, 0 before. The stars still draw
    // the average; a screen reader hears the student's own.
    void setOwnRating(int stars);
    int ownRating() const { return m_own; }
    // What a screen reader reads as the row's value: the keyboard's choice while
    // the row is active, the student's own rating once given, else the rating shown.
    QString valueText() const;

    // How each star of a rating is drawn.
    static QList<Star> starsFor(double rating);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setChoice(int choice);

    double m_rating;
    double m_size;
    std::function<void(int)> m_onTap;
    int m_choice = 0;
    int m_own = 0;
    QList<_HalfClipper> m_clippers;
    QList<QRectF> m_clips;
};

// Makes screen readers see a star row through its own interface (star_rating_accessible.cpp).
void installStarRatingAccessibility();
