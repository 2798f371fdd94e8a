/*
 * Builds small UTF-8 HTML pages from one shared template. page wraps a title and a ready-made HTML
 * body in fixed styles, and each public function composes its body from fixed text and values it
 * escapes.
 */
#include "ContentPages.h"

namespace {
// Only the title is escaped here; the body is inserted as given, so callers must escape the values
// they place in it.
QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1</title><style>"
                          "body{margin:0;font-family:sans-serif;background:#eeeeee;color:#1b1b1b;text-align:center}"
                          "header{background:#f96969;color:#fff;padding:28px 16px;font-size:22px;font-weight:bold}"
                          "main{background:#fff;margin:16px;border-radius:10px;padding:24px 16px}"
                          "p{color:#666666;line-height:1.6}.note{color:#999999;font-size:13px}"
                          "img{width:96px;height:96px;border-radius:20px}"
                          ".button{display:inline-block;background:#f96969;color:#fff;border-radius:20px;"
                          "padding:10px 40px;margin-top:12px;text-decoration:none}"
                          "</style></head><body><header>%1</header><main>%2</main></body></html>\n")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}
} // namespace

// The channel is escaped because it comes from the caller. The button's link is the placeholder
// "#".
QByteArray ContentPages::downloadApp(const QString &channel)
{
    return page(QStringLiteral("Ovenda游戏盒"),
                QStringLiteral("<p>折扣手游、即点即玩的H5小游戏、开服表和免费礼包，一个应用全搞定。</p>"
                               "<a class=\"button\" href=\"#\">下载Ovenda游戏盒</a>"
                               "<p class=\"note\">推广渠道：%1</p>")
                    .arg(channel.toHtmlEscaped()));
}

QByteArray ContentPages::installGame(const QString &gamename, const QString &size, const QString &iconUrl)
{
    return page(QStringLiteral("游戏下载"),
                QStringLiteral("<img src=\"%1\" alt=\"\"><p>即将安装：<b>%2</b></p><p class=\"note\">安装包大小：%3</p>"
                               "<p class=\"note\">这是本地演示服务，不会真正下载安装包。</p>")
                    .arg(iconUrl.toHtmlEscaped(), gamename.toHtmlEscaped(), size.toHtmlEscaped()));
}

QByteArray ContentPages::notFound(const QString &what)
{
    return page(QStringLiteral("页面不存在"), QStringLiteral("<p>%1</p>").arg(what.toHtmlEscaped()));
}
