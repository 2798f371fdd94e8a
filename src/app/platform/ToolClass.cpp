/*
 * Implements the shared helpers. Every static request goes through instance(), which prefers the
 * tool an application context has installed and otherwise uses a fallback made once; each request
 * then leaves as a signal. Alert callbacks wait in a table under increasing ids until answerAlert
 * takes them. The colour, masking, date, JSON and markup helpers keep no state, and
 * getSpaceLabelHeight measures wrapped text with QTextLayout.
 */
#include "ToolClass.h"

#include "AppLanguage.h"

#include "service/Installed.h"
#include "service/Json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTextLayout>

Q_LOGGING_CATEGORY(lcTool, "ovenda.tool")

ToolClass::ToolClass(QObject *parent)
    : QObject(parent)
{
}

ToolClass *ToolClass::instance()
{
    // The installed tool is checked again on every call, so a context installed after the fallback
    // was made still takes over.
    if (ToolClass *installed = Installed<ToolClass>::get())
        return installed;
    // A program that builds no application context (the player) gets one of its own.
    static ToolClass *tool = [] {
        // Built on the first call that finds no installed tool; the static keeps that same object
        // for every later such call.
        auto *t = new ToolClass;
        // Lives as long as the application object, so queued signals never outlive it.
        if (QCoreApplication::instance())
            t->setParent(QCoreApplication::instance());
        return t;
    }();
    return tool;
}

QColor ToolClass::colorWithHex(quint32 rgb)
{
    // Only the low 24 bits count and alpha is always 1; for example 0x336699 gives red 0x33/255 =
    // 0.2, green 0.4 and blue 0.6.
    return QColor::fromRgbF(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
}

QColor ToolClass::colorWithHexString(const QString &text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    int end = 0;
    // Reads at most 8 hex digits from the start and stops at the first other character, so
    // "#1a2b3cZZ" reads as 1a2b3c. Eight digits such as 80FF0000 lose their top byte in
    // colorWithHex and give opaque red.
    while (end < digits.size() && end < 8 && QStringLiteral("0123456789abcdefABCDEF").contains(digits.at(end)))
        ++end;
    if (end == 0)
        return {};
    return colorWithHex(digits.left(end).toUInt(nullptr, 16));
}

void ToolClass::showMessage(const QString &text)
{
    Q_EMIT instance()->messageRequested(text, false);
}

void ToolClass::showMessage1(const QString &text)
{
    Q_EMIT instance()->messageRequested(text, true);
}

void ToolClass::showStatus(const QString &text)
{
    Q_EMIT instance()->statusRequested(text);
}

void ToolClass::statusDismiss()
{
    Q_EMIT instance()->statusDismissRequested();
}

void ToolClass::alert(const QString &title, const QString &message, const QStringList &actions,
                      std::function<void(int)> onChosen)
{
    ToolClass *tool = instance();
    // Ids start at 1 and only increase. An alert without a callback still uses an id, but nothing
    // waits under it.
    const int id = tool->m_nextAlertId++;
    if (onChosen)
        tool->m_pendingAlerts.insert(id, std::move(onChosen));
    Q_EMIT tool->alertRequested(id, title, message, actions);
}

void ToolClass::answerAlert(int alertId, int actionIndex)
{
    // take() removes the entry, so answering the same id twice, or an unknown id, calls nothing.
    const auto onChosen = m_pendingAlerts.take(alertId);
    if (onChosen)
        onChosen(actionIndex);
}

// Characters 4 to 7 become four stars, so "13812345678" shows as "138****5678".
QString ToolClass::getjiamiphonenum(const QString &phone)
{
    // Shorter texts keep what they have of the first three characters; nothing else shows.
    return phone.left(3) + QLatin1String("****") + phone.mid(7);
}

QString ToolClass::getDateFromTimestamp(qint32 seconds, const QString &format)
{
    // The seconds count from the Unix epoch, and the result is shown in local time using Qt's date
    // format syntax.
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString(format);
}

QString ToolClass::dictionaryToJson(const QJsonValue &value)
{
    // Only objects and arrays give text; any other value, including null, gives an empty string.
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented));
    return {};
}

QVariant ToolClass::dictionaryWithJsonString(const QString &text)
{
    // Empty text returns an invalid QVariant without logging; a parse failure logs the parser's
    // error and also returns an invalid QVariant.
    if (text.isEmpty())
        return {};
    QJsonValue value;
    QString error;
    if (!Json::parseValue(text.toUtf8(), &value, &error)) {
        qCWarning(lcTool).noquote() << QStringLiteral("json解析失败：%1").arg(error);
        return {};
    }
    return value.toVariant();
}

namespace {
// The text escaped, with [from, from + length) between the two tags.
QString styledRange(const QString &text, int length, int from, const QString &open, const QString &close)
{
    // Both bounds are clamped to the text: in "abcdef" with from 4 and length 5, only "ef" is
    // wrapped. A negative length still emits the two tags around nothing. Each piece is escaped on
    // its own, so the tags stay markup.
    const int start = qBound(0, from, int(text.size()));
    const int count = qBound(0, length, int(text.size()) - start);
    return text.left(start).toHtmlEscaped() + open + text.mid(start, count).toHtmlEscaped() + close
           + text.mid(start + count).toHtmlEscaped();
}
} // namespace

QString ToolClass::labelColor(const QString &text, const QColor &color, int length, int from)
{
    // <font color>, not a styled <span>: labels show this as Text.StyledText, which draws
    // the one and silently drops the other.
    return styledRange(text, length, from, QStringLiteral("<font color=\"%1\">").arg(color.name()),
                       QStringLiteral("</font>"));
}

QString ToolClass::labelFont(const QString &text, const QFont &font, int length, int from)
{
    // A pixel size wins when set; otherwise the point size is written as px. Weight is 700 when
    // bold, else 400.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return styledRange(text, length, from,
                       QStringLiteral("<span style=\"font-family:'%1';font-size:%2px;font-weight:%3\">")
                           .arg(font.family())
                           .arg(size)
                           .arg(font.bold() ? 700 : 400),
                       QStringLiteral("</span>"));
}

qreal ToolClass::getSpaceLabelHeight(const QString &text, const QFont &font, qreal width, qreal space)
{
    constexpr qreal MaxHeight = 1000;
    if (text.isEmpty())
        return 0; // no text takes no room
    // A copy is measured, so the caller's font keeps its own size and spacing.
    QFont measured = font;
    if (font.pixelSize() <= 0)
        measured.setPixelSize(qRound(font.pointSizeF())); // points are the view's logical pixels
    measured.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);

    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAnywhere);
    QTextLayout layout(text, measured);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    int lines = 0;
    // Each line is laid out at the given width. Spacing goes only between lines, so three 20-high
    // lines with space 5 give 20 + 25 + 25 = 70. The first line that would pass 1000 stops the
    // loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qreal next = height + (lines > 0 ? space : 0) + line.height();
        if (next > MaxHeight)
            break;
        height = next;
        ++lines;
    }
    layout.endLayout();
    return std::ceil(height);
}

// These overrides emit through instance(), so the signals come from the installed tool, which need
// not be this object.
void ToolClass::toast(const QString &text)
{
    showMessage(text);
}

void ToolClass::serviceToast(const QString &text)
{
    showMessage(AppLanguage::shown(text));
}

void ToolClass::showLoading(const QString &text)
{
    showStatus(text);
}

void ToolClass::hideLoading()
{
    statusDismiss();
}

// No callback is passed, so whichever action the user picks is dropped.
void ToolClass::showAlert(const QString &title, const QString &message, const QStringList &actions)
{
    alert(title, message, actions);
}
