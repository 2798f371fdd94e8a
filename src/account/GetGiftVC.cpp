#include "GetGiftVC.h"

#include "discover/GiftClaim.h"
#include "home/CatalogueCodes.h"
#include "service/QueryText.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/GiftModel.h"

#include <QJsonObject>

GetGiftVC::GetGiftVC(QObject *parent)
    : BaseVC(parent)
    , m_giftAry(RecordListModel::of<GiftModel>(this))
{
    setTitle(QStringLiteral("游戏礼包"));
}

void GetGiftVC::viewDidLoad()
{
    getGift();
}

void GetGiftVC::searchClick(const QString &text)
{
    m_name = QueryText::encoded(text);
    Q_EMIT nameChanged();
    setPage(1);
    getGift1();
}

bool GetGiftVC::textFieldShouldReturn(const QString &text)
{
    searchClick(text);
    return true;
}

void GetGiftVC::headerRefresh()
{
    setPage(1);
    getGift1();
}

void GetGiftVC::footerRefresh()
{
    // Raised before the request and kept when it fails: the next pull asks for the page after.
    setPage(m_page + 1);
    getGift();
}

void GetGiftVC::get(int index)
{
    if (index >= 0 && index < m_giftAry->count())
        GiftClaim::claim(m_giftAry->at<GiftModel>(index), this);
}

void GetGiftVC::getGift()
{
    requestGifts(false);
}

void GetGiftVC::getGift1()
{
    requestGifts(true);
}

void GetGiftVC::requestGifts(bool replace)
{
    ServerController::getGiftList(
        CatalogueCodes::MobilePlatform, QStringLiteral(""), m_name, m_page, this,
        [this, replace](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            const QJsonValue list = Reply::data(reply).toObject().value(QLatin1String("list"));
            if (list.isNull())
                return; // a null list keeps the rows, also on a refresh or a search
            if (replace)
                m_giftAry->clear(); // a missing list empties them
            m_giftAry->appendFromJson<GiftModel>(list);
        },
        Reply::logError);
}

void GetGiftVC::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}
