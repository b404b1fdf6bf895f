/*
 * Shows the head menu as a dialog whose content is replaced whenever the student's record changes.
 * `openHeadMenu` pushes the route, the constructor builds the first content, and each
 * `userDataChanged` runs `rebuild` again, which picks the spinner or the greeting box by whether
 * the record is there. Each rebuild carries the keyboard focus over and asks the route host for a
 * new placement, because the two contents differ in size. The spinner runs its timer only while it
 * is shown.
 */
#include "view.h"

#include "common/app_providers.h"
#include "ex/ex_anim.h"
#include "ex/ex_btn.h"
#include "gui/accessible.h"
#include "gui/focus_rule.h"
#include "gui/navigator.h"
#include "logic.h"
#include "theme/ui_theme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

HeadMenu::HeadMenu(HeadLogic *logic, QWidget *parent) : QWidget(parent), m_logic(logic)
{
    setObjectName(QStringLiteral("head_menu"));
    describeAsDialog(this, QAccessible::Dialog, QStringLiteral("个人菜单"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (logic)
        connect(logic, &HeadLogic::userDataChanged, this, &HeadMenu::rebuild);
    rebuild();
}

QSize HeadMenu::sizeHint() const
{
    // The box's fixed width counts, not only what its texts ask for.
    if (m_box)
        return m_box->sizeHint().expandedTo(m_box->minimumSize()).boundedTo(m_box->maximumSize());
    return m_content ? m_content->sizeHint() : QSize(1, 1);
}

void HeadMenu::rebuild()
{
    // The old content stays in place until the new one is shown and has the focus; it is removed
    // at the end.
    QPointer<QWidget> old = m_content;
    // The menu waits for the student's record with the focus on itself; its first
    // control takes it once it is there.
    QWidget *focus = QApplication::focusWidget();
    // Worked out before anything is swapped. The focus moves on only if it was on the menu, its
    // parent or the old content, so a rebuild never takes it from another part of the window.
    const bool focusHere = focus && (focus == this || focus == parentWidget() || (old && old->isAncestorOf(focus)));
    if (!m_logic || !m_logic->loginData) {
        auto *progress = new CircularProgress(36, this);
        progress->setObjectName(QStringLiteral("head_progress"));
        progress->setAccessibleName(QStringLiteral("正在加载"));
        m_content = progress;
    } else {
        auto *box = new QWidget;
        m_box = box;
        box->setObjectName(QStringLiteral("head_box"));
        // Also sets the current width at once, before any layout runs; the greeting's cut below
        // relies on `box->width()` being 200. With a gap of 12 the text gets 200 - 24 = 176.
        box->setFixedWidth(200);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, UiTheme::card());
        box->setPalette(palette);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const int gap = adapter().h(12);
        column->addSpacing(gap);
        const QString whole = QStringLiteral("你好，%1").arg(m_logic->loginData->user);
        auto *greeting = new QLabel(box);
        greeting->setObjectName(QStringLiteral("greeting"));
        greeting->setTextFormat(Qt::PlainText);
        greeting->setAlignment(Qt::AlignCenter);
        QFont font = greeting->font();
        font.setPixelSize(14);
        font.setWeight(QFont::Bold);
        greeting->setFont(font);
        // One line within the box: a long name is cut at its end, so "你好，" stays,
        // and the whole greeting is its tool tip.
        const QString shown = QFontMetrics(font).elidedText(whole, Qt::ElideRight, box->width() - 2 * gap);
        greeting->setText(shown);
        greeting->setAccessibleName(whole);
        if (shown != whole)
            greeting->setToolTip(whole);
        QPalette textPalette = greeting->palette();
        textPalette.setColor(QPalette::WindowText, UiTheme::home().menuText);
        greeting->setPalette(textPalette);
        column->addWidget(greeting);
        setAccessibleDescription(greeting->text());
        column->addSpacing(gap);
        // The button's handler holds guarded pointers, since the menu or the controller may be
        // gone by the time it runs.
        QPointer<HeadLogic> logic = m_logic;
        QPointer<HeadMenu> menu = this;
        auto *button = toBtn(
            [logic, menu] {
                // The menu goes with the log-out: it is not rebuilt for the emptied
                // record on its way (the focus would move into the new copy first).
                if (menu && logic)
                    QObject::disconnect(logic, &HeadLogic::userDataChanged, menu, nullptr);
                if (logic)
                    logic->logout();
            },
            box);
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addSpacing(gap);
        // The layout gets the animated wrapper, while `m_box` keeps pointing at the box inside it,
        // so `sizeHint` can answer with the box's own fixed width.
        m_content = toFadeInWithMoveX(box);
    }
    m_content->setParent(this);
    layout()->addWidget(m_content);
    // Shown explicitly, ahead of the focus step: Qt gives a hidden widget the focus only once it
    // is shown.
    m_content->show();
    if (focusHere) {
        if (QWidget *first = firstTabStop(m_content))
            first->setFocus(Qt::OtherFocusReason);
    }
    // Comes after the focus has moved, because hiding the widget that holds the focus makes Qt
    // pass it on to some other one. `deleteLater` leaves the old content alive until control is
    // back in the event loop.
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    updateGeometry();
    // A dialog is placed by its size hint: ask the route host to place it again.
    if (QWidget *host = Navigator::instance().host())
        QCoreApplication::postEvent(host, new QEvent(QEvent::LayoutRequest));
}

CircularProgress::CircularProgress(int side, QWidget *parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 36 gives a stroke of 4. The arc's rectangle is inset by a whole stroke, to 28, so
    // the pen's outer half stays inside the widget.
    const qreal stroke = width() / 9.0;
    QPen pen(UiTheme::primary(), stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt counts in sixteenths of a degree and anticlockwise, so the negated start makes the arc
    // turn clockwise. It spans 270 degrees and leaves a quarter open.
    p.drawArc(arc, -m_angle * 16, 270 * 16);
}

void CircularProgress::timerEvent(QTimerEvent *)
{
    // 12 degrees every 30 ms make a full turn in 30 steps, about 0.9 seconds.
    m_angle = (m_angle + 12) % 360;
    update();
}

void CircularProgress::showEvent(QShowEvent *)
{
    // Zero means no timer is running, so a second show event does not start another one that
    // `hideEvent` could no longer stop.
    if (!m_timer)
        m_timer = startTimer(30);
}

void CircularProgress::hideEvent(QHideEvent *)
{
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
}

void openHeadMenu(HeadLogic *logic)
{
    RouteOptions options;
    options.name = HeadLogic::kMenuRoute;
    options.kind = RouteKind::Dialog;
    options.barrierColor = Qt::transparent;
    options.barrierDismissible = true;
    options.alignment = Qt::AlignTop | Qt::AlignRight;
    options.margins = QMargins(0, 55, 10, 0);
    options.preventDuplicates = true;
    // The route's builder may run after the controller has gone. The menu then gets null, connects
    // to nothing and stays on the spinner.
    QPointer<HeadLogic> owner(logic);
    Navigator::instance().push([owner] { return new HeadMenu(owner.data()); }, options);
}
