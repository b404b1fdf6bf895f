#pragma once
// The screenshot tour: runs the client against an in-process development backend,
// walks through its screens as a student would and writes each one to PNG.
#include "app/app_window.h"
#include "devserver/dev_server.h"

#include <QString>
#include <functional>
#include <memory>

class Tour
{
public:
    Tour(devserver::DevServer &backend, QString outDir, QSize designSize);

    devserver::DevServer &server;
    std::unique_ptr<AppWindow> window;

    // Processes events until `condition` holds (false after `timeoutMs`).
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);
    // Lets the screen come to rest for `ms`. With `quickSettle` it returns as soon as
    // nothing has been painted for a short quiet period: animations, replies and
    // page images all paint when they move, so a still screen is a settled one.
    void settle(int ms = 400);
    bool quickSettle = false;
    // The visible widget of that object name (and text, when given) in the window.
    QWidget *find(const QString &objectName, const QString &text = {}) const;
    void click(QWidget *widget);
    void type(const QString &objectName, const QString &text);
    // Writes the window to {out}/{name}.png.
    void shoot(const QString &name);

    // The launch screen, then the login screen.
    void start();
    // Logs in through the login screen with the first seeded student.
    void logIn();
    // Opens a sidebar entry by clicking its row.
    void openSidebarEntry(const QString &label);

    QStringList written;
    // With checkFit, each shot also lists what the screen shows past the window's
    // edge (fit_check.h) into `pastTheEdge`, one line per widget, named by screen.
    bool checkFit = false;
    QStringList pastTheEdge;
    // ...and every visible scroll bar in the platform's look rather than the theme's.
    QStringList unstyledBars;
    // ...and every text too small to read at any design size (the adapter's minimum).
    QStringList smallTexts;
    // Fold the sidebar right after the login: every later screen is seen folded.
    bool folded = false;
    // Off while the screens that lead to the wanted one run: they save no picture
    // (one of an earlier run in the same folder stays as it was).
    bool saving = true;

private:
    QString m_outDir;
    QSize m_size;
    class PaintWatch;
    std::shared_ptr<PaintWatch> m_paints;
};

struct TourScreen
{
    QString name;
    std::function<void(Tour &)> visit; // brings the screen up and shoots it
};

// Every screen of the tour, in visiting order.
QList<TourScreen> tourScreens();
// Each feature's screens, in its screens_*.cpp file.
QList<TourScreen> coreTourScreens();
QList<TourScreen> bankTourScreens();
QList<TourScreen> toolTourScreens();
QList<TourScreen> examTourScreens();
QList<TourScreen> documentTourScreens();
QList<TourScreen> stateTourScreens();
