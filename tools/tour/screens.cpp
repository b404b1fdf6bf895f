#include "tour.h"

QList<TourScreen> coreTourScreens();
QList<TourScreen> bankTourScreens();
QList<TourScreen> toolTourScreens();
QList<TourScreen> documentTourScreens();

QList<TourScreen> tourScreens()
{
    QList<TourScreen> all = coreTourScreens();
    all << bankTourScreens();
    all << toolTourScreens();
    all << documentTourScreens();
    return all;
}
