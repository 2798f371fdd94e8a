#pragma once

#include <QSize>
#include <QTest>

// The two phone screens a view's layout is checked on, as a "screen" column of QSize:
// the default 375 × 667 points and the smallest, 320 × 480.
inline void addPhoneScreens()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("375x667") << QSize(375, 667);
    QTest::newRow("320x480") << QSize(320, 480);
}
