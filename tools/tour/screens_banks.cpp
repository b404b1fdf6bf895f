// The two question banks.
#include "tour.h"

#include <QAbstractButton>

// Both entries need the home frame's sidebar, so they run after the login. They wait on time
// alone, which quickSettle shortens once painting stops.
QList<TourScreen> bankTourScreens()
{
    return {
        {QStringLiteral("ai_bank"),
         [](Tour &t) {
             t.openSidebarEntry(QStringLiteral("澄枫AI题库"));
             t.settle(1500);
             t.shoot(QStringLiteral("ai_bank"));
         }},
        {QStringLiteral("self_research"),
         [](Tour &t) {
             t.openSidebarEntry(QStringLiteral("专业题库"));
             t.settle(1500);
             t.shoot(QStringLiteral("self_research"));
         }},
    };
}
