/*
 * Joins the groups into one list, core first because it logs in.
 */
#include "tour.h"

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
