/*
 * Lists the session user's gift packs in one request when the view loads, and gives helpers that
 * format each row. copyClick puts a row's code on the clipboard. The static helpers take plain
 * strings, so the view can format a row without touching the model.
 */
#include "MyGiftVC.h"

#include "app/platform/ToolClass.h"
#include "catalogue/CatalogueCodes.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/GiftModel.h"
#include "store/TempData.h"

#include <QClipboard>
#include <QGuiApplication>

MyGiftVC::MyGiftVC(QObject *parent)
    : BaseVC(parent)
    , m_giftAry(RecordListModel::of<GiftModel>(this))
{
    setTitle(tr("我的礼包"));
}

void MyGiftVC::setToday(const QDate &today)
{
    // Setting the same date again emits nothing.
    if (today == m_today)
        return;
    m_today = today;
    Q_EMIT todayChanged();
}

void MyGiftVC::viewDidLoad()
{
    getGift();
}

void MyGiftVC::getGift()
{
    // Logged out, the request still goes, without a user; the service's refusal says why.
    const auto user = TempData::getuserdata();
    ServerController::getMyGiftList(
        CatalogueCodes::MobilePlatform, user ? user->username : QString(), user ? user->token : QString(), this,
        [this](const QJsonValue &reply) {
            // Rows are appended to those already held, so a second call adds the list again after
            // the existing rows.
            if (Reply::acceptOrShowMessage(reply))
                m_giftAry->appendFromJson<GiftModel>(Reply::data(reply)); // the list itself
        },
        Reply::logError);
}

void MyGiftVC::copyClick(int index)
{
    // An index out of range copies nothing and shows no toast.
    if (index < 0 || index >= m_giftAry->count())
        return;
    QGuiApplication::clipboard()->setText(m_giftAry->at<GiftModel>(index).card);
    ToolClass::showMessage(tr("激活码已复制到剪切板"));
}

QString MyGiftVC::validityLine(const QString &youxiaoqi)
{
    const QString date = youxiaoqi.trimmed();
    // A date of only whitespace counts as empty and gives no line at all.
    return date.isEmpty() ? QString() : tr("礼包有效期：") + date;
}

bool MyGiftVC::isExpired(const QString &youxiaoqi, const QDate &today)
{
    // With the format yyyy-M-d, month and day may have one or two digits. A text that does not
    // parse counts as not expired, and the last day itself is still valid because the comparison
    // is strict.
    const QDate last = QDate::fromString(youxiaoqi.trimmed(), QStringLiteral("yyyy-M-d"));
    return last.isValid() && last < today;
}

QString MyGiftVC::codeLine(const QString &card)
{
    const QString label = tr("激活码：");
    return ToolClass::labelColor(label + card, QColor(0xffb23c), int(card.size()), int(label.size()));
}

QString MyGiftVC::spokenCodeLine(const QString &card)
{
    // The same text as codeLine, without going through labelColor.
    return tr("激活码：") + card;
}
