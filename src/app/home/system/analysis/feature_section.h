#pragma once
// The row of four picture cards on the landing tab. A card opens its tool's page
// as a tab, as the sidebar does, but leaves the sidebar's selection alone.
#include "gui/tap_area.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class ElidedLabel;
class QHBoxLayout;
class QScrollArea;

class FeatureCard : public TapArea
{
    Q_OBJECT
public:
    static constexpr int kSide = 260;

    FeatureCard(const QString &image, QColor accent, std::function<void()> onTap, const QString &subtitle,
                const QString &title, QWidget *parent = nullptr);
    bool imageMissing() const { return m_image.isNull(); }
    const QImage &picture() const { return m_image; }
    ElidedLabel *titleLabel() const { return m_title; }
    ElidedLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent *) override;
    void tapStateChanged() override;

private:
    void highlightTo(double level);
    QImage m_image; // at the card's size, drawn as it is
    QColor m_accent;
    ElidedLabel *m_title;
    ElidedLabel *m_subtitle;
    double m_highlight = 0; // 0 none, 1 hover, 2 pressed
    QVariantAnimation m_highlightAnimation;
};

class FeatureSection : public QWidget
{
    Q_OBJECT
public:
    explicit FeatureSection(QWidget *parent = nullptr);
    QScrollArea *scrollArea() const { return m_scroll; }
    // Width of the card row with its side margins.
    // The row as designed, and the narrowest it becomes before it scrolls.
    static int rowWidth();
    static int narrowestRowWidth();
    // The faces of the cards' titles and subtitles (for opening them ahead of the cards).
    static QList<QFont> fonts();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static FeatureCard *_buildFeatureCard(const QString &image, QColor accent, std::function<void()> onTap,
                                          const QString &subtitle, const QString &title);
    void fitRow();
    void fitHeight();
    QScrollArea *m_scroll;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_cards = nullptr;
};
