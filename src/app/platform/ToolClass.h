#pragma once

#include "service/UserFeedback.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>

// Small helpers every screen uses, and the application-wide requests for the toast,
// the status overlay and alerts. Requests leave as signals; the window's overlay layer
// draws them, and tests observe them. The application context holds the app's one and
// lends it to the transport as its feedback.
class ToolClass : public QObject, public UserFeedback
{
    Q_OBJECT

public:
    explicit ToolClass(QObject *parent = nullptr);
    [[nodiscard]] static ToolClass *instance();

    // Colours
    [[nodiscard]] static QColor colorWithHex(quint32 rgb);
    [[nodiscard]] static QColor colorWithHexString(const QString &text); // invalid when no digit

    // Transient messages and the shared overlay
    static void showMessage(const QString &text);
    static void showMessage1(const QString &text); // centred vertically
    static void showStatus(const QString &text);
    static void statusDismiss();

    // An alert with one or more actions in the order given; onChosen gets the index, or -1
    // when the user closed it without picking one.
    static void alert(const QString &title, const QString &message, const QStringList &actions,
                      std::function<void(int)> onChosen = {});

    // Text and time. The JSON helpers, labelFont and getSpaceLabelHeight have no caller in
    // today's screens; they are kept on purpose, tested, as part of the set screens use.
    [[nodiscard]] static QString getjiamiphonenum(const QString &phone);
    [[nodiscard]] static QString getDateFromTimestamp(qint32 seconds, const QString &format);
    [[nodiscard]] static QString dictionaryToJson(const QJsonValue &value);
    [[nodiscard]] static QVariant dictionaryWithJsonString(const QString &text);

    // Marked-up text where [from, from + length) takes a colour or a font. A Text shows
    // labelColor's as Text.StyledText; labelFont's needs Text.RichText.
    [[nodiscard]] Q_INVOKABLE static QString labelColor(const QString &text, const QColor &color, int length, int from);
    [[nodiscard]] Q_INVOKABLE static QString labelFont(const QString &text, const QFont &font, int length, int from);

    // The height a text needs in a width, wrapped at characters, with line spacing and
    // 1.5 points of letter spacing. Font sizes are in points (QML's logical pixels).
    [[nodiscard]] Q_INVOKABLE static qreal getSpaceLabelHeight(const QString &text, const QFont &font, qreal width,
                                                               qreal space);

    // Called by the view when the user picks an alert's action.
    Q_INVOKABLE void answerAlert(int alertId, int actionIndex);

    // What the transport asks to be shown, drawn like any other request.
    void toast(const QString &text) override;
    void serviceToast(const QString &text) override;
    void showLoading(const QString &text) override;
    void hideLoading() override;
    void showAlert(const QString &title, const QString &message, const QStringList &actions) override;

Q_SIGNALS:
    void messageRequested(const QString &text, bool centred);
    void statusRequested(const QString &text);
    void statusDismissRequested();
    void alertRequested(int alertId, const QString &title, const QString &message, const QStringList &actions);

private:
    int m_nextAlertId = 1;
    QHash<int, std::function<void(int)>> m_pendingAlerts;
};
