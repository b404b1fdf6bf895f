#pragma once

// The root application: registers the named screens and opens the launch screen.
class MyApp
{
public:
    static void registerRoutes();
    static void run();
};

// Screens of the route table; each screen's own module provides its builder (routes.cpp).
void registerAppRoutes();
