#pragma once

#include "app/kit/BaseVC.h"
#include "app/kit/RecordListModel.h"

#include <QDate>
#include <QString>

// "我的礼包": the packs the session user has claimed, each with its activation code and
// "复制". Loaded once each time the screen opens.
class MyGiftVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *giftAry READ giftAry CONSTANT)
    // The day validity dates are read against; today unless a test sets another.
    Q_PROPERTY(QDate today READ today WRITE setToday NOTIFY todayChanged)

public:
    explicit MyGiftVC(QObject *parent = nullptr);

    [[nodiscard]] RecordListModel *giftAry() const { return m_giftAry; }
    [[nodiscard]] QDate today() const { return m_today; }
    void setToday(const QDate &today);

    // The view calls this once it exists: asks for the list.
    Q_INVOKABLE void viewDidLoad();
    // "复制": the row's code on the clipboard, replacing what was there.
    Q_INVOKABLE void copyClick(int index);

    // "礼包有效期：%@" from the pack's own date; empty when the pack has none.
    [[nodiscard]] Q_INVOKABLE static QString validityLine(const QString &youxiaoqi);
    // Whether the pack's last valid day is before `today`; a date that cannot be read
    // never counts as passed. The view passes `today` so its rows follow it.
    [[nodiscard]] Q_INVOKABLE static bool isExpired(const QString &youxiaoqi, const QDate &today);
    // "激活码：%@" as styled text, the code itself in the highlight colour.
    [[nodiscard]] Q_INVOKABLE static QString codeLine(const QString &card);
    // The same line as screen readers say it, without styling.
    [[nodiscard]] Q_INVOKABLE static QString spokenCodeLine(const QString &card);

    void getGift();

Q_SIGNALS:
    void todayChanged();

private:
    RecordListModel *m_giftAry;
    QDate m_today = QDate::currentDate();
};
