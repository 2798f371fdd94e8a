#pragma once

#include "app/platform/ToolClass.h"

#include <QObject>
#include <QStringList>

// Every toast text asked for, in order, whether or not it has faded since.
class ToastLog : public QObject
{
public:
    ToastLog()
    {
        connect(ToolClass::instance(), &ToolClass::messageRequested, this,
                [this](const QString &text, bool) { texts.append(text); });
    }

    QStringList texts;
};
