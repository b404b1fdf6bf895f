#pragma once
// The entry point that libFuzzer (or the replay driver) calls with each input;
// every target defines it.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
