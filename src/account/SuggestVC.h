#pragma once

#include "app/kit/BaseVC.h"

#include <QString>

// "意见反馈": the user's opinion with a QQ number and a phone number to answer on. The
// service decides what is required; the screen only refuses a text too long to send.
class SuggestVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SuggestVC(QObject *parent = nullptr);

    // "提交": sends the three inputs as typed (the content encoded), every tap; a content
    // that cannot fit the envelope sends nothing and says so. The inputs stay either way.
    Q_INVOKABLE void submitSuggest(const QString &qq, const QString &phone, const QString &content);

    // How many more Chinese characters (the widest a character can be on the wire) the
    // content can take with these contact fields; negative when it is already too long.
    [[nodiscard]] Q_INVOKABLE int roomLeft(const QString &qq, const QString &phone, const QString &content) const;

    static constexpr int WidestCharacterBytes = 9; // "%E5%A4%A9"
};
