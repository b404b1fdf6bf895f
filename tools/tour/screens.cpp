#include "tour.h"

QList<TourScreen> coreTourScreens();
QList<TourScreen> bankTourScreens();
QList<TourScreen> toolTourScreens();
QList<TourScreen> examTourScreens();
QList<TourScreen> documentTourScreens();
QList<TourScreen> stateTourScreens();

QList<TourScreen> tourScreens()
{
    QList<TourScreen> all = coreTourScreens();
    all << examTourScreens();
    all << bankTourScreens();
    all << toolTourScreens();
    all << documentTourScreens();
    all << stateTourScreens();
    return all;
}
