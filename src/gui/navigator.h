#pragma once
// The main window's route stack. Pages, modal dialogs and full-screen dialog routes
// are all routes inside one host widget: a dialog is an overlay route above the
// page beneath it, so "replace the top route" may replace a dialog by a page.
#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

enum class RouteKind {
    Page,             // opaque, fills the host
    Dialog,           // modal overlay with a barrier, content placed by alignment
    FullScreenDialog, // opaque overlay route, optionally fading in
};

struct RouteOptions
{
    QString name; // e.g. "LoginPage"; used for duplicate checks and by tests
    RouteKind kind = RouteKind::Page;
    bool barrierDismissible = true;            // a click on the barrier closes the dialog
    QColor barrierColor;                       // unset: the navigator's standard barrier colour
    Qt::Alignment alignment = Qt::AlignCenter; // placement of dialog content in the host
    QMargins margins;                          // distance of dialog content from the host's edges
    bool fade = false;                         // fade a full-screen dialog in
    bool preventDuplicates = false;            // do nothing when a route of this name is on top
    // Asked before a back/escape close; return false to refuse (it may act instead).
    std::function<bool()> onWillPop;
};

using RouteBuilder = std::function<QWidget *()>;

class RouteCompletion : public QObject
{
    Q_OBJECT
signals:
    void completed(const QVariant &result);
};

class Navigator : public QObject
{
    Q_OBJECT
public:
    static Navigator &instance();

    void attach(QWidget *host);
    QWidget *host() const { return m_host; }

    // Each returns the new route's id, or -1 when nothing was pushed.
    int push(const RouteBuilder &builder, RouteOptions options = {});
    int replace(const RouteBuilder &builder, RouteOptions options = {});
    // Named routes registered by the application (so low layers can open screens).
    void registerNamed(const QString &name, RouteBuilder builder);
    int pushNamed(const QString &name, RouteOptions options = {});
    int replaceNamed(const QString &name, RouteOptions options = {});

    // Removes the top route unconditionally.
    void pop(const QVariant &result = {});
    // A back/escape request: asks the top route's onWillPop first.
    bool maybePop();
    bool removeRoute(int id, const QVariant &result = {});
    // Where the focus goes when route `id` closes: what had it when the route opened
    // (null once gone), unless set otherwise (a control replaced meanwhile): one
    // move, straight there.
    QWidget *returnFocus(int id);
    void setReturnFocus(int id, QWidget *widget);

    // Opens a dialog route and waits until it is closed; yields its result.
    QCoro::Task<QVariant> showDialog(RouteBuilder builder, RouteOptions options);
    // Waits until the route is removed (at once if it no longer exists).
    QCoro::Task<QVariant> closed(int id);

    int depth() const { return int(m_routes.size()); }
    int topId() const { return m_routes.empty() ? -1 : m_routes.back().id; }
    QString topName() const;
    QStringList routeNames() const;
    bool contains(int id) const;
    QWidget *content(int id) const;
    QWidget *topContent() const;

    // Removes every route (tests, shutdown).
    void reset();
    void setFadeDuration(int ms) { m_fadeMs = ms; }
    // The dimming of a dialog that names no barrier colour; the theme sets it at start-up.
    void setStandardBarrierColor(const QColor &colour) { m_standardBarrier = colour; }

signals:
    void routesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Route
    {
        int id;
        RouteOptions options;
        QPointer<QWidget> container;
        QPointer<QWidget> content;
        QPointer<RouteCompletion> completion;
        QPointer<QWidget> returnFocus; // what had focus when it was pushed
    };

    Route build(const RouteBuilder &builder, RouteOptions options);
    void finish(Route &route, const QVariant &result);
    void layoutRoute(const Route &route);
    void focusRoute(const Route &route);
    void keepFocusInTop(QWidget *from, QWidget *to);
    void updateStack();
    Route *find(int id);

    QPointer<QWidget> m_host;
    std::vector<Route> m_routes;
    std::map<QString, RouteBuilder> m_named;
    int m_nextId = 1;
    int m_fadeMs = 200;
    QColor m_standardBarrier;
};
