/*
 * Fetches the version announcement, keeps it in m_updateDic, and opens the prompt when the
 * announced "v" reads higher than the client's own version. The button handlers then open the "u"
 * address, close the prompt or quit the app. Only nextUpdate ever closes the prompt.
 */
#include "HomeVersionCheck.h"

#include "VersionCheck.h"
#include "app/kit/Platform.h"
#include "service/Reply.h"
#include "service/ServerController.h"

HomeVersionCheck::HomeVersionCheck(QObject *parent)
    : QObject(parent)
{
}

void HomeVersionCheck::checkVersion()
{
    ServerController::getVersion(
        this,
        [this](const QJsonValue &reply) {
            // A refused reply leaves the earlier announcement and the prompt's state as they were.
            if (!Reply::acceptOrShowMessage(reply))
                return;
            m_updateDic = Reply::data(reply).toObject();
            Q_EMIT updateDicChanged();
            // "v" may arrive as a JSON number or as text. A number is turned into text first (1.5
            // → "1.5") so readVersion parses both the same way.
            const QString announced = m_updateDic.value(QLatin1String("v")).isDouble()
                                          ? QString::number(m_updateDic.value(QLatin1String("v")).toDouble())
                                          : m_updateDic.value(QLatin1String("v")).toString();
            // For example, own "1.2" against announced "1.3" reads 1.2 < 1.3, so the prompt opens.
            if (VersionCheck::isNewer(Platform::shortVersion(), announced))
                setPromptShown(true);
        },
        Reply::logError);
}

void HomeVersionCheck::updateRightNow()
{
    Platform::openUrl(m_updateDic.value(QLatin1String("u")).toString());
}

void HomeVersionCheck::nextUpdate()
{
    setPromptShown(false);
}

void HomeVersionCheck::cancelUpdate()
{
    Platform::exitApp();
}

void HomeVersionCheck::setPromptShown(bool shown)
{
    if (shown == m_promptShown)
        return;
    m_promptShown = shown;
    Q_EMIT promptShownChanged();
}
