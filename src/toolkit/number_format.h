#pragma once
#include <QString>

// A floating-point number in shortest round-trip form with at least one decimal
// digit: 1920 → "1920.0", 25.6 → "25.6".
QString formatDouble(double value);
