#pragma once

#include "app/kit/RecordListModel.h"
#include "app/kit/ShownFrom.h"
#include "catalogue/GameDownload.h"
#include "catalogue/GamePageVC.h"

#include <QSizeF>
#include <QStringList>

// The detail page of a downloadable mobile game: game information, then its gift packs;
// the page is built only once both have been accepted. Offers the download, the gift
// claims and the screenshot viewer.
class GameDetailVC : public GamePageVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *giftAry READ giftAry CONSTANT)
    Q_PROPERTY(QStringList imgAry READ imgAry NOTIFY builtChanged)
    Q_PROPERTY(bool built READ built NOTIFY builtChanged)
    Q_PROPERTY(bool gameMissing READ gameMissing NOTIFY builtChanged)
    Q_PROPERTY(GameDownload *download READ download CONSTANT)
    // Whether the page (the game or its packs) is a stored copy, for the offline bar.
    Q_PROPERTY(ShownFrom *shownFrom READ shownFrom CONSTANT)

public:
    explicit GameDetailVC(QObject *parent = nullptr);

    [[nodiscard]] RecordListModel *giftAry() const { return m_giftAry; }
    [[nodiscard]] QStringList imgAry() const { return m_imgAry; }
    [[nodiscard]] bool built() const { return m_built; }
    // The service accepted the request but knows no such game.
    [[nodiscard]] bool gameMissing() const { return m_gameMissing; }
    // The game's download, as its button shows it.
    [[nodiscard]] GameDownload *download() const { return m_download; }
    [[nodiscard]] ShownFrom *shownFrom() const { return m_shownFrom; }

    // The view calls this once it exists: starts the two requests.
    Q_INVOKABLE void viewDidLoad();

    // A tap on the download button: "下载" (which asks for the address on every tap), or
    // what the game's download offers.
    Q_INVOKABLE void downGame();
    // "领取" of the gift row at `tag`.
    Q_INVOKABLE void getGift(int tag);
    // A tap on the screenshot at `index`.
    Q_INVOKABLE void tapHandle(int index);

    // 150 on the two small phone screens (320 × 480 and 320 × 568 points), 200 elsewhere.
    [[nodiscard]] Q_INVOKABLE qreal screenshotStripHeight(QSizeF screen) const;

Q_SIGNALS:
    void builtChanged();
    void showImageViewer(const QStringList &pictures, int startIndex);

private:
    void getGameInfo();
    void getGift();
    void initSubview();

    RecordListModel *m_giftAry;
    GameDownload *m_download;
    ShownFrom *m_shownFrom;
    QStringList m_imgAry;
    bool m_built = false;
    bool m_gameMissing = false;
};
