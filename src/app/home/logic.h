#pragma once
// The home frame's controller. The frame's state lives in the global flags and in
// the sidebar's and tab bar's controllers; this one only marks that a frame exists.
#include "toolkit/registry.h"

class HomeLogic : public Controller
{
    Q_OBJECT
};
