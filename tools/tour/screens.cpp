#include "tour.h"

QList<TourScreen> coreTourScreens();
QList<TourScreen> bankTourScreens();

QList<TourScreen> tourScreens()
{
    QList<TourScreen> all = coreTourScreens();
    all << bankTourScreens();
    return all;
}
