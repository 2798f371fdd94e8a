#pragma once

#include <thread>

// Loads, on a thread of its own, the plugins that the first screen's pictures and the first
// query need (every image format the picture loader asks for, and the SQLite driver), so that
// their loading and linking overlaps the window's instead of stalling the main thread when the
// first picture or the database is opened. Waits for the thread when it goes.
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
