#pragma once

#include "app/kit/BaseVC.h"
#include "app/kit/PagedList.h"
#include "app/kit/RecordListModel.h"

#include <QString>

// "游戏礼包": every game's gift packs, page by page, searchable by game name; each row's
// "领取" claims the pack for the session user.
class GetGiftVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *giftAry READ giftAry CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(ShownFrom *shownFrom READ shownFrom CONSTANT) // for the offline bar

public:
    explicit GetGiftVC(QObject *parent = nullptr);

    [[nodiscard]] RecordListModel *giftAry() const { return m_gifts->rows(); }
    [[nodiscard]] int page() const { return m_gifts->page(); }
    [[nodiscard]] ShownFrom *shownFrom() const { return m_gifts->shown(); }
    // The search term as sent, already encoded.
    [[nodiscard]] QString name() const { return m_name; }

    // The view calls this once it exists: the first page.
    Q_INVOKABLE void viewDidLoad();
    // The search button and the keyboard's search key: searches `text` from page 1; an empty
    // text lists every pack again.
    Q_INVOKABLE void searchClick(const QString &text);
    Q_INVOKABLE bool textFieldShouldReturn(const QString &text);
    // Pull-down: page 1 again, replacing. Pull-up: the next page, appended.
    Q_INVOKABLE void headerRefresh();
    Q_INVOKABLE void footerRefresh();
    // "领取" of the row at `index`.
    Q_INVOKABLE void get(int index);

    // The next page with the current `name`, appended; page 1, replacing the rows.
    void getGift();
    void getGift1();

Q_SIGNALS:
    void pageChanged();
    void nameChanged();

private:
    PagedList *m_gifts;
    QString m_name = QStringLiteral("");
};
