/*
 * Builds the service's settings. defaults gives the starting values, and parse lays the command
 * line, expanded with any configuration file, over them. Each option's default, including the one
 * shown in --help, is the field's current value, so parse expects an object already holding its
 * defaults. QCommandLineParser reads the arguments first; each value is then range-checked and
 * stored in turn. The first problem comes back as text, and fields stored before it keep their new
 * values. An empty result means every option was accepted.
 */
#include "ServiceOptions.h"

#include "ConfigFile.h"
#include "http/ClientAddress.h"
#include "service/AppConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

ServiceOptions ServiceOptions::defaults()
{
    ServiceOptions options;
    options.port = AppConfig::DefaultServicePort;
    // AppDataLocation is derived from the application and organization names set on
    // QCoreApplication.
    options.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Installed as <prefix>/bin/ovenda-service with <prefix>/share/ovenda/service; the build tree mirrors that.
    options.contentDir
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ovenda/service"));
    const AppConfig client = AppConfig::defaults();
    // The signing and DES keys start as the client configuration's defaults.
    options.signKey = client.signKey;
    options.desKey = client.desKey;
    return options;
}

QString ServiceOptions::parse(const QStringList &commandLine)
{
    QStringList arguments;
    // A configuration line is checked by parsing just that line on a copy, so every rule below
    // applies without touching this object. The copy's own expand finds no --config, because
    // ConfigFile refuses that key in a file, so the check does not recurse.
    const auto checkAlone = [this](const QStringList &line) { return ServiceOptions(*this).parse(line); };
    if (const QString problem = ConfigFile::expand(commandLine, checkAlone, &arguments); !problem.isEmpty())
        return problem;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The Ovenda game-catalogue service. Besides the client's operations and pages it answers"
                       " GET /healthz and, in the Prometheus text format, GET /metrics."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 takes a free one."), QStringLiteral("N"),
                                        QString::number(port));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Directory of the database and pictures."),
                                        QStringLiteral("DIR"), dataDir);
    const QCommandLineOption resetOption(QStringLiteral("reset"),
                                         QStringLiteral("Delete the database and seed it again."));
    const QCommandLineOption contentOption(QStringLiteral("content"),
                                           QStringLiteral("Directory holding data/catalogue.json and h5/."),
                                           QStringLiteral("DIR"), contentDir);
    const QCommandLineOption versionOption(QStringLiteral("announce-version"),
                                           QStringLiteral("Client version the version reply announces."),
                                           QStringLiteral("V"), version);
    const QCommandLineOption forceOption(QStringLiteral("force-update"),
                                         QStringLiteral("Mark the announced version as forced."));
    const QCommandLineOption pageOption(QStringLiteral("page-size"),
                                        QStringLiteral("Records per page of the paged lists."), QStringLiteral("N"),
                                        QString::number(pageSize));
    const QCommandLineOption todayOption(
        QStringLiteral("today"), QStringLiteral("Day the opening schedule calls today, instead of the clock's."),
        QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption idleOption(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds a connection may send nothing, mid-request or between requests, before it is closed."),
        QStringLiteral("S"), QString::number(idleSeconds));
    const QCommandLineOption requestOption(
        QStringLiteral("request-timeout"),
        QStringLiteral("Seconds a whole request head, and then a whole body, may take to arrive, however it trickles."),
        QStringLiteral("S"), QString::number(requestSeconds));
    const QCommandLineOption perAddressOption(
        QStringLiteral("max-connections-per-address"),
        QStringLiteral("Open connections one client address may hold; 0 for no cap (behind a load balancer)."),
        QStringLiteral("N"), QString::number(connectionsPerAddress));
    const QCommandLineOption minuteOption(
        QStringLiteral("throttle-minute"),
        QStringLiteral("Seconds in a minute of the login and SMS-code limits (for tests; default 60)."),
        QStringLiteral("S"), QString::number(throttleMinute));
    const QCommandLineOption sessionOption(QStringLiteral("session-lifetime"),
                                           QStringLiteral("Seconds a login's token stays valid (default 30 days)."),
                                           QStringLiteral("S"), QString::number(sessionSeconds));
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("A PostgreSQL database shared by several instances: postgresql://user@host:port/dbname"
                       " (or ?host=/socket/dir); the password is best left to PGPASSWORD or ~/.pgpass."
                       " Without it, an SQLite file in the data directory."),
        QStringLiteral("URL"));
    const QCommandLineOption publicOption(
        QStringLiteral("public-url"),
        QStringLiteral("Scheme, host and port clients reach the service at, for the addresses in replies"
                       " (default http://ADDRESS:PORT of --listen)."),
        QStringLiteral("URL"));
    const QCommandLineOption proxyOption(
        QStringLiteral("trusted-proxy"),
        QStringLiteral("A balancer (ADDRESS or ADDRESS/BITS, repeatable) whose X-Forwarded-For or Forwarded header"
                       " names the client; from anyone else those headers are ignored."),
        QStringLiteral("ADDRESS[/BITS]"));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral("Address to take connections on (default 127.0.0.1); 0.0.0.0 or :: for every interface,"
                       " with --public-url set to what clients reach."),
        QStringLiteral("ADDRESS"), listen.toString());
    const QCommandLineOption metricsOption(
        QStringLiteral("metrics-token"),
        QStringLiteral("A token GET /metrics wants as \"Authorization: Bearer TOKEN\"; without it /metrics is"
                       " open to whoever reaches the listening address."),
        QStringLiteral("TOKEN"));
    const QCommandLineOption logOption(
        QStringLiteral("log-format"),
        QStringLiteral("text (default), or json: one JSON object a line with time, level, request_id, method,"
                       " path, operation, client, status, outcome and ms (the request id is also the reply's"
                       " X-Request-Id header)."),
        QStringLiteral("FORMAT"), QStringLiteral("text"));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("A file of these options, \"key = value\" a line; the command line's own win."),
        QStringLiteral("FILE"));
    // QCommandLineParser lists options in --help in the order they are added here.
    parser.addOptions({configOption,  portOption,       dataOption,   resetOption,   contentOption,
                       versionOption, forceOption,      pageOption,   todayOption,   idleOption,
                       requestOption, perAddressOption, minuteOption, sessionOption, databaseOption,
                       publicOption,  proxyOption,      listenOption, metricsOption, logOption});
    // parse, unlike process, returns unknown options and missing values as text instead of ending
    // the program. That is why help is handled by hand below.
    if (!parser.parse(arguments))
        return parser.errorText();
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(); // exits
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());

    bool ok = false;
    // toUInt fails on a sign or on text. 65536 converts but fails the range test. 0 asks the
    // system for a free port.
    const uint portValue = parser.value(portOption).toUInt(&ok);
    if (!ok || portValue > 65535)
        return QStringLiteral("--port wants a number from 0 to 65535, not \"%1\"").arg(parser.value(portOption));
    port = quint16(portValue);
    const int pageValue = parser.value(pageOption).toInt(&ok);
    if (!ok || pageValue < 1 || pageValue > 100)
        return QStringLiteral("--page-size wants a number from 1 to 100, not \"%1\"").arg(parser.value(pageOption));
    pageSize = pageValue;
    const int idleValue = parser.value(idleOption).toInt(&ok);
    if (!ok || idleValue < 1 || idleValue > 3600)
        return QStringLiteral("--idle-timeout wants a number of seconds from 1 to 3600, not \"%1\"")
            .arg(parser.value(idleOption));
    idleSeconds = idleValue;
    // The remaining integer options share one table. Each entry gives its option, the field it
    // fills, an inclusive range and the unit word for the error. For example,
    // "--request-timeout=0" yields: --request-timeout wants a number of seconds from 1 to 3600,
    // not "0". The session bound, 315360000 seconds, still fits in an int.
    const struct
    {
        const QCommandLineOption &option;
        int *value;
        int lowest, highest;
        const char *unit;
    } numbers[] = {
        {requestOption, &requestSeconds, 1, 3600, "a number of seconds"},
        {perAddressOption, &connectionsPerAddress, 0, 1000000, "a number"},
        {minuteOption, &throttleMinute, 1, 3600, "a number of seconds"},
        {sessionOption, &sessionSeconds, 1, 10 * 365 * 24 * 3600, "a number of seconds"},
    };
    for (const auto &number : numbers) {
        const QString text = parser.value(number.option);
        const int value = text.toInt(&ok);
        if (!ok || value < number.lowest || value > number.highest)
            return QStringLiteral("--%1 wants %2 from %3 to %4, not \"%5\"")
                .arg(number.option.names().constFirst(), QLatin1String(number.unit))
                .arg(number.lowest)
                .arg(number.highest)
                .arg(text);
        *number.value = value;
    }
    database = parser.value(databaseOption);
    if (!database.isEmpty()) {
        // The URL is only checked here. location is discarded, and database keeps the text as
        // given.
        DatabaseLocation location;
        if (const QString problem = DatabaseLocation::parse(database, &location); !problem.isEmpty())
            return problem;
    }
    if (parser.isSet(publicOption)) {
        const QUrl url(parser.value(publicOption), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            || url.host().isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery())
            return QStringLiteral("--public-url wants a scheme, host and port such as http://games.example.com:8645,"
                                  " not \"%1\"")
                .arg(parser.value(publicOption));
        publicUrl = url.toString(QUrl::RemovePath | QUrl::RemoveUserInfo);
    }
    if (parser.isSet(todayOption)) {
        // Qt::ISODate takes YYYY-MM-DD. A day that does not exist, such as 2024-02-30, gives an
        // invalid QDate and is refused.
        today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
        if (!today.isValid())
            return QStringLiteral("--today wants a date such as 2024-05-31, not \"%1\"").arg(parser.value(todayOption));
    }
    // Each proxy is tried on a throwaway ClientAddress only to validate it. The list itself keeps
    // the texts as given.
    trustedProxies = parser.values(proxyOption);
    for (const QString &proxy : std::as_const(trustedProxies)) {
        if (ClientAddress trusted; !trusted.trust(proxy))
            return QStringLiteral("--trusted-proxy wants an address such as 10.0.0.5 or 10.0.0.0/24, not \"%1\"")
                .arg(proxy);
    }
    // Without --listen, the default is the field's own text, so the current address is parsed back
    // into it.
    if (!listen.setAddress(parser.value(listenOption)))
        return QStringLiteral("--listen wants an IP address such as 127.0.0.1, 0.0.0.0 or ::1, not \"%1\"")
            .arg(parser.value(listenOption));
    if (parser.isSet(metricsOption)) {
        // Visible ASCII only, as a bearer token is written; the token itself is never repeated back.
        static const QRegularExpression bearer(QStringLiteral("^[A-Za-z0-9._~+/=-]{16,256}$"));
        if (!bearer.match(parser.value(metricsOption)).hasMatch())
            return QStringLiteral("--metrics-token wants 16 to 256 letters, digits or ._~+/=- characters");
        metricsToken = parser.value(metricsOption).toLatin1();
    }
    const QString log = parser.value(logOption);
    if (log != QLatin1String("text") && log != QLatin1String("json"))
        return QStringLiteral("--log-format wants text or json, not \"%1\"").arg(log);
    // Anything other than text or json has already been refused, so a false jsonLog means text.
    jsonLog = log == QLatin1String("json");
    dataDir = parser.value(dataOption);
    contentDir = parser.value(contentOption);
    // The version is trimmed first, so a version made only of spaces counts as empty and is
    // refused.
    version = parser.value(versionOption).trimmed();
    if (version.isEmpty())
        return QStringLiteral("--announce-version wants a version text such as 1.1");
    // Both are plain switches, true only when given on the command line or as a bare key in the
    // file.
    reset = parser.isSet(resetOption);
    forceUpdate = parser.isSet(forceOption);
    return {};
}
