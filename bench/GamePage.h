#pragma once

#include <QColor>

// How the memory benchmark tells that the H5 game's page (bubbles.html) is on the screen, the
// same way for the player and for the bare web view: its sky colour covers much of the
// window. Both are then left to settle for the same time before their memory is read.
namespace GamePage {
inline const QColor Sky(0xdf, 0xf3, 0xff);
constexpr double ShownShare = 0.3; // of the window's pixels in the sky colour: the page shows
constexpr double DimmedShare = 0.05; // fewer than this once an alert dims the whole window
constexpr int SettleMs = 5000;
constexpr int LoadTimeoutMs = 30000;
} // namespace GamePage
