#pragma once
// The landing page's controller; the page shows nothing it would hold.
#include "toolkit/registry.h"

class AnalysisLogic : public Controller
{
    Q_OBJECT
};
