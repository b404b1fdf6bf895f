#pragma once
// Scales design units of the 1600 × 900 frame to the design size chosen at start.
#include "toolkit/observable.h"

#include <QString>

struct ScreenSize
{
    double width = 1600;
    double height = 900;
    QString label = QStringLiteral("medium");

    bool operator==(const ScreenSize &other) const = default;

    static ScreenSize small() { return {1280, 720, QStringLiteral("small")}; }
    static ScreenSize medium() { return {1600, 900, QStringLiteral("medium")}; }
    static ScreenSize large() { return {1920, 1080, QStringLiteral("large")}; }
    static QList<ScreenSize> options() { return {small(), medium(), large()}; }
};

size_t qHash(const ScreenSize &size, size_t seed = 0);

class ScreenAdapter
{
public:
    static ScreenAdapter &instance();

    // Starts at medium, where the factor is 1, so design units pass unchanged until another size
    // is set. The methods read it on each call; results already handed out do not follow a change.
    Observable<ScreenSize> currentSize{ScreenSize::medium()};

    ScreenSize getSuitableSize(double screenWidth, double screenHeight) const;

    double getAdaptiveWidth(double v) const;
    double getAdaptiveHeight(double v) const;
    double getAdaptiveFontSize(double v) const;
    double getAdaptiveIconSize(int v) const;

    // Rounded helpers for widget geometry.
    int w(double v) const { return qRound(getAdaptiveWidth(v)); }
    int h(double v) const { return qRound(getAdaptiveHeight(v)); }
    int f(double v) const { return qRound(getAdaptiveFontSize(v)); }
    int icon(int v) const { return qRound(getAdaptiveIconSize(v)); }
    // A font size: the adaptive size, but never smaller than can be read at the
    // small design size (a 14 would otherwise become 11 pixels there).
    static constexpr int kMinTextPixels = 12;
    int text(double v) const { return qMax(kMinTextPixels, f(v)); }

private:
    ScreenAdapter() = default;
};
