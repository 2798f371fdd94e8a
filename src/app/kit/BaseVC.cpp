/*
 * Stores the screen's title, signalling only when it actually differs.
 */
#include "BaseVC.h"

BaseVC::BaseVC(QObject *parent)
    : QObject(parent)
{
}

void BaseVC::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}
