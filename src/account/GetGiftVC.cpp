#include "GetGiftVC.h"

#include "app/platform/AppLanguage.h"
#include "catalogue/CatalogueCodes.h"
#include "catalogue/GiftClaim.h"
#include "service/QueryText.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/GiftModel.h"

namespace {
// A null list keeps the rows, also on a refresh or a search; a missing one empties them.
const PagedList::Rules GiftListRules{.listKey = QStringLiteral("list"), .onlyNullIsNoRows = true};
} // namespace

GetGiftVC::GetGiftVC(QObject *parent)
    : BaseVC(parent)
{
    // `name` is read when each page leaves; a reply to an earlier search is dropped.
    m_gifts = PagedList::of<GiftModel>(
        GiftListRules,
        [this](int page, const QObject *context, SuccessBlock success, FailureBlock failure) {
            ServerController::getGiftList(CatalogueCodes::MobilePlatform, QStringLiteral(""), m_name, page, context,
                                          std::move(success), std::move(failure));
        },
        this);
    connect(m_gifts, &PagedList::pageChanged, this, &GetGiftVC::pageChanged);
    setTitle(tr("游戏礼包"));
}

void GetGiftVC::viewDidLoad()
{
    getGift1();
}

void GetGiftVC::searchClick(const QString &text)
{
    m_name = QueryText::encoded(AppLanguage::sent(text)); // the catalogue's characters
    Q_EMIT nameChanged();
    getGift1();
}

bool GetGiftVC::textFieldShouldReturn(const QString &text)
{
    searchClick(text);
    return true;
}

void GetGiftVC::headerRefresh()
{
    getGift1();
}

void GetGiftVC::footerRefresh()
{
    getGift();
}

void GetGiftVC::get(int index)
{
    if (index >= 0 && index < giftAry()->count())
        GiftClaim::claim(giftAry()->at<GiftModel>(index));
}

void GetGiftVC::getGift()
{
    m_gifts->fetchMore();
}

void GetGiftVC::getGift1()
{
    m_gifts->refresh();
}
