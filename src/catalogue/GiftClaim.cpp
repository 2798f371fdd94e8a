#include "GiftClaim.h"

#include "app/platform/ToolClass.h"
#include "catalogue/CatalogueCodes.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

#include <QCoreApplication>
#include <QJsonObject>

void GiftClaim::claim(const GiftModel &gift)
{
    const auto user = TempData::getuserdata();
    if (!user) {
        ToolClass::showMessage(QCoreApplication::translate("GiftClaim", "您还没有登录，请登录后在来领取吧！"));
        return;
    }
    ServerController::getGift(
        CatalogueCodes::MobilePlatform, user->username, user->token, gift.cardid, gift.gameid, TempData::sharedview(),
        [session = TempData::sessionNumber()](const QJsonValue &reply) {
            // The code is the claimant's: after a logout or another login it is not shown to
            // whoever uses the app now (it stays in the claimant's own list of packs).
            if (TempData::sessionNumber() != session)
                return;
            if (!Reply::acceptOrShowMessage(reply))
                return;
            const QJsonValue card = Reply::data(reply).toObject().value(QLatin1String("card"));
            ToolClass::showMessage(QCoreApplication::translate("GiftClaim", "礼包领取成功，兑换码---")
                                   + card.toVariant().toString());
        },
        Reply::logError);
}
