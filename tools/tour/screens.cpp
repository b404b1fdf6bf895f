#include "tour.h"

QList<TourScreen> coreTourScreens();
QList<TourScreen> bankTourScreens();
QList<TourScreen> toolTourScreens();

QList<TourScreen> tourScreens()
{
    QList<TourScreen> all = coreTourScreens();
    all << bankTourScreens();
    all << toolTourScreens();
    return all;
}
