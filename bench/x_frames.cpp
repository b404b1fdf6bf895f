/*
 * A watcher thread reads X events from one connection and files map and damage reports, with their
 * arrival times, in a list under a mutex. The queries copy the matching part of that list, so a
 * caller can walk it while the watcher keeps adding. Fake input goes out on the second connection.
 * A measurement takes the time from click(), then asks for the first map or damage since then, or
 * settles until frames stop.
 */
#include "x_frames.h"

#include "probe_util.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <ctime>
#include <optional>
#include <poll.h>

namespace bench {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

namespace {
// A window may be gone before its damage object is made: not an error here.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}
} // namespace

XFrames::~XFrames()
{
    // An idle watcher sees the flag within about 50 ms. The join precedes the close because the
    // thread uses m_watch.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_watch)
        XCloseDisplay(m_watch);
    if (m_input)
        XCloseDisplay(m_input);
}

bool XFrames::start()
{
    m_watch = XOpenDisplay(nullptr);
    m_input = XOpenDisplay(nullptr);
    if (!m_watch || !m_input)
        return false;
    // Applies to the whole process. Xlib's default handler would exit on a request for a vanished
    // window.
    XSetErrorHandler(ignoreErrors);
    int damageError = 0, event = 0, error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(m_watch, &m_damageBase, &damageError)
        || !XTestQueryExtension(m_input, &event, &error, &major, &minor))
        return false;
    XSelectInput(m_watch, DefaultRootWindow(m_watch), SubstructureNotifyMask);
    // Waits until the server has handled the selection, so windows created after start() returns
    // are reported.
    XSync(m_watch, False);
    m_thread = std::thread([this] { watch(); });
    return true;
}

void XFrames::watch()
{
    pollfd fd{ConnectionNumber(m_watch), POLLIN, 0};
    while (!m_stop) {
        // Xlib may already hold events read from the socket, which poll() would not show, so its
        // queue is asked first.
        if (!XPending(m_watch)) {
            poll(&fd, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(m_watch, &e);
        Event out;
        out.ns = monotonicNs();
        if (e.type == CreateNotify) {
            // Made before the window is mapped, so that its first frame is not missed.
            XDamageCreate(m_watch, e.xcreatewindow.window, XDamageReportRawRectangles);
            XFlush(m_watch);
            continue;
        }
        if (e.type == MapNotify) {
            XWindowAttributes a{};
            XGetWindowAttributes(m_watch, e.xmap.window, &a);
            out.kind = Event::Mapped;
            out.window = e.xmap.window;
            out.area = QRect(a.x, a.y, a.width, a.height);
        } else if (e.type == m_damageBase + XDamageNotify) {
            const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(e);
            // The kind stays at its default, Damage.
            out.window = d.drawable;
            out.area = QRect(d.area.x, d.area.y, d.area.width, d.area.height);
        } else {
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_events << out;
    }
}

QList<XFrames::Event> XFrames::since(qint64 ns) const
{
    std::lock_guard lock(m_mutex);
    QList<Event> out;
    for (const Event &e : m_events)
        if (e.ns >= ns)
            out << e;
    return out;
}

std::optional<XFrames::Event> XFrames::firstMapAfter(qint64 ns) const
{
    for (const Event &e : since(ns))
        if (e.kind == Event::Mapped)
            return e;
    return std::nullopt;
}

std::optional<XFrames::Event> XFrames::firstDamageAfter(qint64 ns) const
{
    for (const Event &e : since(ns))
        if (e.kind == Event::Damage)
            return e;
    return std::nullopt;
}

qint64 XFrames::settle(qint64 ns, int quietMs, int timeoutMs) const
{
    const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
    for (;;) {
        qint64 last = -1;
        for (const Event &e : since(ns))
            if (e.kind == Event::Damage)
                last = e.ns;
        const qint64 now = monotonicNs();
        // Quiet counts from the last frame, or from ns when none came. With quietMs 100, a frame
        // at ns + 40 ms is returned at about ns + 140 ms; no frame gives -1 at ns + 100 ms.
        if (now - std::max(last, ns) >= qint64(quietMs) * 1000000)
            return last;
        if (now > deadline)
            return -1;
        pump(2);
    }
}

void XFrames::moveTo(int x, int y)
{
    XTestFakeMotionEvent(m_input, -1, x, y, CurrentTime);
    XFlush(m_input);
}

qint64 XFrames::click()
{
    // Stamped before sending, so a delay measured from it includes the way to the server.
    const qint64 sent = monotonicNs();
    XTestFakeButtonEvent(m_input, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_input, 1, False, CurrentTime);
    XFlush(m_input);
    return sent;
}

} // namespace bench
