#pragma once

#include "app/kit/BaseVC.h"

#include <QUrl>

// The player program's screen: the game's page, loaded once as given, and the back button
// that asks before leaving. `leave` tells the program to end, which returns to the app.
class H5PlayerVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit H5PlayerVC(QObject *parent = nullptr);

    // "zbk_home_back": asks "您确定要退出游戏吗？"; "执意离去" leaves, "再玩会儿" plays on.
    Q_INVOKABLE void backTapped();

Q_SIGNALS:
    void leave();
};
