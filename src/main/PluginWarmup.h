#pragma once

#include <thread>

// Loads, on a thread of its own, what the first query, the first text and the first screen's
// pictures need (the SQLite driver, the font database with the Han fallback, every image
// format the picture loader asks for), so that their loading overlaps the window's instead of
// stalling the main thread when the database, a text or a picture is first used. Waits for the
// thread when it goes.
class PluginWarmup
{
public:
    PluginWarmup();
    ~PluginWarmup();
    PluginWarmup(const PluginWarmup &) = delete;
    PluginWarmup &operator=(const PluginWarmup &) = delete;

private:
    std::thread m_thread;
};
