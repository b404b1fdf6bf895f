#pragma once

// The root application: registers the named screens and opens the launch screen.
class MyApp
{
public:
    static void registerRoutes();
    static void run();
};
