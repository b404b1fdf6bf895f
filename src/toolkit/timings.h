#pragma once
// Delays and periods shared across the program, with their real values. Tests
// shorten them; features with periods of their own keep them in their own classes.
struct Timings
{
    int hintToastMs = 2000;    // styled toast on screen
    int plainToastMs = 2000;   // the toast facility's plain kind
    int expiredLoginMs = 1000; // expired login → login screen pushed
    int httpTimeoutMs = 40000; // REST connect and receive limit
};

Timings &timings();
