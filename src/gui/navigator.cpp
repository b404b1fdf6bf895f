#include "navigator.h"

#include "toolkit/delay.h"
#include "toolkit/registry.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace {

// The barrier of a modal dialog: dims what lies beneath, swallows its input and,
// when allowed, closes the dialog on a click beside the content.
class Barrier : public QWidget
{
public:
    Barrier(QWidget *parent, QColor colour, std::function<void()> onOutsideClick)
        : QWidget(parent), m_colour(colour), m_onOutsideClick(std::move(onOutsideClick))
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QPointer<QWidget> content;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_colour.alpha() == 0)
            return;
        QPainter p(this);
        p.fillRect(rect(), m_colour);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (content && content->geometry().contains(event->position().toPoint()))
            return;
        if (m_onOutsideClick)
            m_onOutsideClick();
    }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    // Tab and Shift+Tab go round inside the dialog in one step: left to Qt, the focus
    // would first move to a control beneath (announced) and then be brought back.
    bool focusNextPrevChild(bool next) override
    {
        QList<QWidget *> stops;
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(this)
                && w->isEnabled())
                stops.append(w);
        if (stops.isEmpty())
            return true;
        const qsizetype at = stops.indexOf(QApplication::focusWidget());
        const qsizetype n = stops.size();
        const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (next ? (at + 1) % n : (at - 1 + n) % n);
        stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    QColor m_colour;
    std::function<void()> m_onOutsideClick;
};

} // namespace

Navigator &Navigator::instance()
{
    static Navigator *navigator = [] {
        auto *n = new Navigator;
        Registry::instance().setCurrentRouteProvider([n] { return n->topId(); });
        connect(qApp, &QApplication::focusChanged, n, &Navigator::keepFocusInTop);
        return n;
    }();
    return *navigator;
}

void Navigator::attach(QWidget *host)
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (m_host) {
        m_host->installEventFilter(this);
        if (m_host->window() != m_host)
            m_host->window()->installEventFilter(this);
    }
}

Navigator::Route Navigator::build(const RouteBuilder &builder, RouteOptions options)
{
    Route route{m_nextId++, std::move(options), nullptr, nullptr, new RouteCompletion};
    route.completion->setParent(this);
    const int id = route.id;
    QWidget *content = nullptr;
    {
        Registry::Scope scope(id);
        content = builder();
    }
    QWidget *container = nullptr;
    if (route.options.kind == RouteKind::Dialog) {
        const QColor dim = route.options.barrierColor.isValid() ? route.options.barrierColor : m_standardBarrier;
        auto *barrier = new Barrier(m_host, dim, [this, id] {
            Route *r = find(id);
            if (r && r->options.barrierDismissible)
                removeRoute(id);
        });
        content->setParent(barrier);
        barrier->content = content;
        container = barrier;
    } else {
        container = new QWidget(m_host);
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(content);
    }
    container->setObjectName(QStringLiteral("route:%1").arg(route.options.name));
    // It takes keyboard input from what lies beneath; it is no stop of the Tab order.
    container->setFocusPolicy(Qt::ClickFocus);
    container->installEventFilter(this);
    route.container = container;
    route.content = content;
    return route;
}

int Navigator::push(const RouteBuilder &builder, RouteOptions options)
{
    if (options.preventDuplicates && !options.name.isEmpty() && topName() == options.name)
        return -1;
    const bool fade = options.fade && options.kind == RouteKind::FullScreenDialog;
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    Route route = build(builder, std::move(options));
    route.returnFocus = focusBefore;
    m_routes.push_back(route);
    updateStack();
    if (fade && m_fadeMs > 0) {
        auto *effect = new QGraphicsOpacityEffect(route.container);
        effect->setOpacity(0.0);
        route.container->setGraphicsEffect(effect);
        auto *animation = new QPropertyAnimation(effect, "opacity", route.container);
        animation->setDuration(m_fadeMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        QPointer<QWidget> container = route.container;
        connect(animation, &QPropertyAnimation::finished, container, [container] {
            // Drop the effect once shown: it would slow every later repaint.
            if (container)
                container->setGraphicsEffect(nullptr);
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    focusRoute(route);
    emit routesChanged();
    return route.id;
}

int Navigator::replace(const RouteBuilder &builder, RouteOptions options)
{
    if (m_routes.empty())
        return push(builder, std::move(options));
    Route old = m_routes.back();
    m_routes.pop_back();
    // The old screen's controllers go before the new screen is built: a screen of the
    // same kind then starts with fresh ones instead of being handed one that is
    // disposed right after.
    Registry::instance().disposeRoute(old.id);
    Route route = build(builder, std::move(options));
    m_routes.push_back(route);
    // The new route takes the focus before the old one goes: hiding a focused
    // route would first hand the focus to a control beneath (announced, then left).
    updateStack();
    focusRoute(route);
    finish(old, {});
    emit routesChanged();
    return route.id;
}

namespace {
// The first (or last) control inside `box` that Tab stops at.
QWidget *tabStopIn(QWidget *box, bool first)
{
    QWidget *found = nullptr;
    for (QWidget *w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        if (!box->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(box) || !w->isEnabled()
            || w->focusProxy())
            continue;
        found = w;
        if (first)
            break;
    }
    return found;
}
} // namespace

void Navigator::focusRoute(const Route &route)
{
    // Keyboard input goes to the new top route, not to what lies beneath a dialog.
    // A screen names where its focus lands by a focus proxy (the login's password).
    // An overlay's first control takes it, as in any desktop dialog.
    if (route.content && (route.content->focusPolicy() != Qt::NoFocus || route.content->focusProxy()))
        route.content->setFocus();
    else if (QWidget *stop =
                 route.options.kind != RouteKind::Page && route.content ? tabStopIn(route.content, true) : nullptr)
        stop->setFocus(Qt::OtherFocusReason);
    else if (route.container)
        route.container->setFocus();
}

void Navigator::registerNamed(const QString &name, RouteBuilder builder)
{
    m_named[name] = std::move(builder);
}

int Navigator::pushNamed(const QString &name, RouteOptions options)
{
    auto it = m_named.find(name);
    if (it == m_named.end())
        return -1;
    options.name = name;
    return push(it->second, std::move(options));
}

int Navigator::replaceNamed(const QString &name, RouteOptions options)
{
    auto it = m_named.find(name);
    if (it == m_named.end())
        return -1;
    options.name = name;
    return replace(it->second, std::move(options));
}

void Navigator::pop(const QVariant &result)
{
    if (!m_routes.empty())
        removeRoute(m_routes.back().id, result);
}

bool Navigator::maybePop()
{
    if (m_routes.empty())
        return false;
    Route &top = m_routes.back();
    if (top.options.onWillPop && !top.options.onWillPop())
        return false;
    return removeRoute(top.id);
}

bool Navigator::removeRoute(int id, const QVariant &result)
{
    for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
        if (it->id != id)
            continue;
        Route route = *it;
        const bool wasTop = std::next(it) == m_routes.end();
        m_routes.erase(it);
        // The focus goes back before the route goes (see replace).
        updateStack();
        if (wasTop && !m_routes.empty()) {
            // Focus goes back where it was when the route opened, if that is still there.
            QWidget *back = route.returnFocus;
            const Route &top = m_routes.back();
            if (back && top.container && top.container->isAncestorOf(back) && back->isVisibleTo(top.container)
                && back->isEnabled())
                back->setFocus(Qt::OtherFocusReason);
            else
                focusRoute(top);
        }
        finish(route, result);
        emit routesChanged();
        return true;
    }
    return false;
}

void Navigator::finish(Route &route, const QVariant &result)
{
    if (route.container) {
        route.container->hide();
        // Deferred: the route may be removed from inside one of its own handlers.
        route.container->deleteLater();
    }
    Registry::instance().disposeRoute(route.id);
    if (route.completion) {
        emit route.completion->completed(result);
        deleteAfterQueuedCalls(route.completion); // those awaiting the route resume first
    }
}

// Not a coroutine itself: the awaited task is the route's completion, so nothing of
// the builder or the options lives on in a suspended frame.
QCoro::Task<QVariant> Navigator::showDialog(RouteBuilder builder, RouteOptions options)
{
    if (options.kind == RouteKind::Page)
        options.kind = RouteKind::Dialog;
    const int id = push(builder, std::move(options));
    return closed(id);
}

QCoro::Task<QVariant> Navigator::closed(int id)
{
    Route *route = find(id);
    if (!route || !route->completion)
        co_return QVariant();
    QPointer<RouteCompletion> completion = route->completion;
    const QVariant result = co_await qCoro(completion.data(), &RouteCompletion::completed);
    co_return result;
}

QString Navigator::topName() const
{
    return m_routes.empty() ? QString() : m_routes.back().options.name;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const Route &r : m_routes)
        names << r.options.name;
    return names;
}

bool Navigator::contains(int id) const
{
    return const_cast<Navigator *>(this)->find(id) != nullptr;
}

QWidget *Navigator::content(int id) const
{
    auto *r = const_cast<Navigator *>(this)->find(id);
    return r ? r->content.data() : nullptr;
}

QWidget *Navigator::topContent() const
{
    return m_routes.empty() ? nullptr : m_routes.back().content.data();
}

void Navigator::reset()
{
    while (!m_routes.empty())
        removeRoute(m_routes.back().id);
}

QWidget *Navigator::returnFocus(int id)
{
    const Route *route = find(id);
    return route ? route->returnFocus.data() : nullptr;
}

void Navigator::setReturnFocus(int id, QWidget *widget)
{
    if (Route *route = find(id))
        route->returnFocus = widget;
}

Navigator::Route *Navigator::find(int id)
{
    for (Route &r : m_routes)
        if (r.id == id)
            return &r;
    return nullptr;
}

void Navigator::layoutRoute(const Route &route)
{
    if (!route.container || !m_host)
        return;
    route.container->setGeometry(m_host->rect());
    if (route.options.kind != RouteKind::Dialog || !route.content)
        return;
    const QRect area = m_host->rect().marginsRemoved(route.options.margins);
    QSize size = route.content->sizeHint().expandedTo(route.content->minimumSize());
    size = size.boundedTo(area.size());
    const Qt::Alignment a = route.options.alignment;
    int x = area.left() + (area.width() - size.width()) / 2;
    int y = area.top() + (area.height() - size.height()) / 2;
    if (a & Qt::AlignLeft)
        x = area.left();
    else if (a & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    if (a & Qt::AlignTop)
        y = area.top();
    else if (a & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    route.content->setGeometry(QRect(QPoint(x, y), size));
}

void Navigator::updateStack()
{
    // Show routes from the top down to the first opaque one; hide the rest.
    bool covered = false;
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (!it->container)
            continue;
        layoutRoute(*it);
        it->container->setVisible(!covered);
        if (it->options.kind != RouteKind::Dialog)
            covered = true;
    }
    for (const Route &r : m_routes)
        if (r.container)
            r.container->raise();
}

void Navigator::keepFocusInTop(QWidget *from, QWidget *to)
{
    // Tab and Shift+Tab stay inside a dialog: leaving it on one side enters it on the other.
    if (m_routes.empty() || !to || !m_host || !m_host->isAncestorOf(to))
        return;
    const Route &top = m_routes.back();
    QWidget *box = top.container;
    if (top.options.kind == RouteKind::Page || !box || box->isAncestorOf(to) || !from
        || !(from == box || box->isAncestorOf(from)))
        return;
    const bool backwards = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    if (QWidget *target = tabStopIn(box, !backwards))
        target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    else
        from->setFocus(Qt::OtherFocusReason);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        for (const Route &r : m_routes)
            layoutRoute(r);
    }
    if (event->type() == QEvent::KeyPress && !m_routes.empty()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Route &top = m_routes.back();
        if (key->key() == Qt::Key_Escape && top.options.kind != RouteKind::Page && !QApplication::activePopupWidget()) {
            // Escape closes what a click beside it may close. A dialog without that
            // way out stays unless it says otherwise when asked; the update refuses.
            if (top.options.kind == RouteKind::Dialog && !top.options.barrierDismissible) {
                const int id = top.id;
                const std::function<bool()> ask = top.options.onWillPop;
                if (ask && ask())
                    removeRoute(id);
            } else {
                maybePop();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
