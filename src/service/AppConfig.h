#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// The configuration values of the client: where the service is, the channel marker's
// resource directory, the keys of the request envelope and the social SDK identifiers.
// Each has a default that needs no file; a config file and the command line override them.
class AppConfig
{
public:
    QUrl serviceUrl; // scheme, host and port; the endpoint path is appended
    QString downloadHost; // host[:port] of the shared download page
    QString wxAppId;
    QString qqAppId;
    QString serviceQQ; // customer-service QQ number
    QByteArray signKey; // appended to the parameter text before hashing
    QByteArray desKey; // DES key and initialisation vector
    QString resourcesDir; // holds _CodeSignature with the channel marker
    int requestTimeoutMs = 40000;

    static constexpr auto EndpointPath = "/index.php/Zubeka";
    static constexpr int DefaultServicePort = 8645;
    static constexpr auto DefaultChannel = "8999"; // tgid when no channel marker is installed

    [[nodiscard]] static AppConfig defaults();
    [[nodiscard]] QUrl endpoint() const;

    // Reads the keys of an INI file over the current values; unknown keys are ignored.
    void readFile(const QString &path);

    // Applies "--service URL", "--resources DIR" and "--config FILE" from args and removes
    // them; returns a message for a malformed option, or an empty string.
    QString takeOptions(QStringList &args);

    [[nodiscard]] static AppConfig &current();
    static void setCurrent(const AppConfig &config);
};
