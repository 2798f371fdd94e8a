#pragma once

#include <QImage>
#include <QString>

// The share requests handed to the WeChat and QQ SDKs, under the vendors' names.

struct WXWebpageObject
{
    QString webpageUrl;
};

struct WXMediaMessage
{
    QString title;
    QString description; // chat shares only
    QImage thumbImage;
    WXWebpageObject mediaObject;
};

struct SendMessageToWXReq
{
    static constexpr int SceneSession = 0; // a chat
    static constexpr int SceneTimeline = 1; // Moments
    bool bText = false;
    int scene = SceneSession;
    WXMediaMessage message;
};

struct QQApiNewsObject
{
    QString url;
    QString title;
    QString description;
    QString previewImageURL;
    int cflag = 0; // 1 turns a chat share into a QQ-space share

    [[nodiscard]] static QQApiNewsObject objectWithURL(const QString &url, const QString &title,
                                                       const QString &description, const QString &previewImageURL)
    {
        return {url, title, description, previewImageURL, 0};
    }
};

struct SendMessageToQQReq
{
    QQApiNewsObject content;

    [[nodiscard]] static SendMessageToQQReq reqWithContent(const QQApiNewsObject &content) { return {content}; }
};
