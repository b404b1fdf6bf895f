// Launch, login (also as the keyboard leaves it), update dialog and the home frame.
#include "app/home/features.h"
#include "app/home/head/logic.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/hint.h"
#include "toolkit/registry.h"
#include "tour.h"

#include <QApplication>
#include <QTest>

QList<TourScreen> coreTourScreens()
{
    return {
        {QStringLiteral("launch"),
         [](Tour &t) {
             // A slow version reply keeps the launch screen up long enough to see it.
             devserver::Fault slow;
             slow.delayMs = t.quickSettle ? 500 : 1500;
             t.server.injectFault(QStringLiteral("/admin/config/version"), slow);
             t.start();
             t.settle(500);
             t.shoot(QStringLiteral("launch"));
         }},
        {QStringLiteral("login"),
         [](Tour &t) {
             t.waitFor([] { return Navigator::instance().topName() == QLatin1String("LoginPage"); });
             if (t.quickSettle) // the launch's message does not change the layout
                 Toast::instance().closeAll();
             t.waitFor([] { return !Toast::instance().isShowing(); });
             t.settle(300);
             t.shoot(QStringLiteral("login"));
         }},
        {QStringLiteral("login_keyboard"),
         [](Tour &t) {
             // From the keyboard: the cursor starts in the password field; two Tabs
             // bring the ring in the theme's colour round the captcha picture.
             for (int i = 0; i < 2; ++i)
                 if (QWidget *focus = QApplication::focusWidget())
                     QTest::keyClick(focus, Qt::Key_Tab);
             t.settle(200);
             t.shoot(QStringLiteral("login_keyboard"));
         }},
        {QStringLiteral("home"),
         [](Tour &t) {
             t.logIn();
             t.settle(500);
             t.shoot(QStringLiteral("home"));
         }},
        {QStringLiteral("home_toast"),
         [](Tour &t) {
             // A message mid-life over the watermark: drawn whole, not a blank box.
             toHint(QStringLiteral("评分成功"));
             t.waitFor([] { return Toast::instance().isShowing(); });
             t.settle(400);
             t.shoot(QStringLiteral("home_toast"));
             Toast::instance().closeAll();
             t.settle(200);
         }},
        {QStringLiteral("home_folded"),
         [](Tour &t) {
             t.click(t.find(QStringLiteral("sidebar_toggle")));
             t.settle(900);
             t.shoot(QStringLiteral("home_folded"));
             t.click(t.find(QStringLiteral("sidebar_toggle")));
             t.settle(900);
         }},
        {QStringLiteral("head_menu"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Settings).label);
             Registry::instance().put<HeadLogic>()->clickHeadImage();
             t.settle(600);
             t.shoot(QStringLiteral("head_menu"));
             Navigator::instance().pop();
             t.settle(200);
         }},
    };
}
