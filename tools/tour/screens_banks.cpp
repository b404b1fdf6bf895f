// The two question banks.
#include "app/home/features.h"
#include "tour.h"

#include <QAbstractButton>

// Both screens need the sidebar that the login in the core screens leads to. The settle is the
// only wait written here before each shot.
QList<TourScreen> bankTourScreens()
{
    return {
        {QStringLiteral("ai_bank"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::AiBank).label);
             t.settle(1500);
             t.shoot(QStringLiteral("ai_bank"));
         }},
        {QStringLiteral("self_research"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::SelfResearch).label);
             t.settle(1500);
             t.shoot(QStringLiteral("self_research"));
         }},
    };
}
