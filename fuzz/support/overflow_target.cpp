// A target that recurses without end on an input starting with "deep": the replay
// driver must survive long enough to keep that input.
#include "fuzz_target.h"

#include <cstring>

namespace {

int dive(int depth)
{
    volatile char frame[512]; // a real frame on every level, not a loop
    frame[0] = char(depth);
    if (depth < 0) // never: the stack runs out first
        return 0;
    return dive(depth + 1) + frame[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "deep", 4) == 0)
        return dive(0);
    return 0;
}
