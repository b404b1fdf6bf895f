#include "timings.h"

Timings &timings()
{
    static Timings values;
    return values;
}
