// ovenda-cli: prints envelopes and the channel, and sends any service operation.
#include "CliCommands.h"
#include "service/AppConfig.h"
#include "service/EncDec.h"
#include "service/Installed.h"
#include "service/ServerController.h"
#include "service/UserFeedback.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

namespace {
// Exit codes: 0 when a reply was printed, 1 when the service's failure callback ran, 2 for bad
// usage or an envelope too long to build, and 3 when no reply came back.
enum Exit { Success = 0, FailureCallback = 1, UsageError = 2, TransportFailure = 3 };

void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void out(const QByteArray &bytes)
{
    std::fprintf(stdout, "%s\n", bytes.constData());
    // Each line is flushed at once, so a reader on a pipe sees it as soon as it is written rather
    // than only at exit.
    std::fflush(stdout);
}

QByteArray compact(const QJsonValue &value)
{
    // Any top-level kind: wrap in an array, write compactly, strip the brackets.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The array text of a value is its own text in brackets. For example, `["ok"]` becomes `"ok"`
    // and `[3]` becomes `3`. QJsonDocument can only hold an array or an object, which is why the
    // value is wrapped first.
    return text.mid(1, text.size() - 2);
}

int usage()
{
    err(QStringLiteral("usage: ovenda-cli [--service URL] [--resources DIR] [--config FILE] COMMAND\n"
                       "  envelope TEXT          the envelope value of a parameter text\n"
                       "  tgid                   the channel identifier\n"
                       "  call METHOD [ARG...]   send one operation and print the reply\n"
                       "  body METHOD [ARG...]   print the request body call would post, without sending it\n"
                       "  METHOD is one of:"));
    // One usage line for every row of the operations table, so the listed methods are exactly
    // those that find() can return.
    for (const Operations::Operation &row : Operations::all)
        err(QStringLiteral("    ") + CliCommands::usage(row));
    // Returns the exit code, so a caller can end with `return usage();`.
    return UsageError;
}

// What the app would show on screen, written to stderr instead.
class StderrFeedback final : public UserFeedback
{
public:
    void toast(const QString &text) override { err(QStringLiteral("toast: ") + text); }
    void showLoading(const QString &text) override { err(QStringLiteral("status: ") + text); }
    // A status line already written to stderr cannot be taken back, so hiding it does nothing.
    void hideLoading() override { }
    void showAlert(const QString &title, const QString &message, const QStringList &) override
    {
        err(QStringLiteral("alert: ") + title + QStringLiteral(" / ") + message);
    }
};

// The row of `method` when `args` fit it; otherwise none, the reason told on stderr.
const Operations::Operation *checkedRow(const QString &method, const QStringList &args)
{
    const Operations::Operation *row = CliCommands::find(method);
    if (!row) {
        err(QStringLiteral("unknown method \"%1\"").arg(method));
        // An unknown method also prints the full usage, with every method the table knows.
        usage();
        return nullptr;
    }
    if (const QString problem = CliCommands::checkArguments(*row, args); !problem.isEmpty()) {
        err(problem);
        return nullptr;
    }
    return row;
}

int tooLong()
{
    err(QStringLiteral("the envelope cannot be built: the signed text is longer than %1 bytes")
            .arg(EncDec::MaxPlaintextBytes));
    return UsageError;
}

// Load tools replay it: the same bytes `call` would post.
int printBody(const QString &method, const QStringList &args)
{
    const Operations::Operation *row = checkedRow(method, args);
    if (!row)
        return UsageError;
    // The body is built exactly as `call` would build it. An empty result means the signed text
    // was over the envelope limit, which is reported like bad usage.
    const auto body = ServerController::postedBody(*row, CliCommands::values(*row, args));
    if (!body)
        return tooLong();
    out(*body);
    return Success;
}

int callOperation(const QString &method, const QStringList &args)
{
    const Operations::Operation *row = checkedRow(method, args);
    if (!row)
        return UsageError;
    const QList<OperationValue> values = CliCommands::values(*row, args);

    // A blocking row returns its reply directly. No reply is a transport failure, and nothing
    // waits on an event loop.
    if (row->wire == Operations::Wire::Blocking) {
        const auto reply = ServerController::request(*row, values);
        if (!reply)
            return TransportFailure;
        out(compact(*reply));
        return Success;
    }

    // This stays the exit code if the exchange finishes without either callback running.
    int exitCode = TransportFailure;
    QEventLoop loop;
    // Quit is queued rather than called directly. A direct quit() made before loop.exec() starts
    // would be lost, and queuing it lets the other pending work of the same pass run first.
    auto finish = [&loop] { QTimer::singleShot(0, &loop, &QEventLoop::quit); };
    // The end of the HTTP exchange also ends the loop, so the process cannot wait forever when
    // neither callback is called. finish() may then run twice, which only queues a second quit.
    QObject::connect(HttpActivity::instance(), &HttpActivity::exchangeFinished, &loop, finish);
    ServerController::send(
        *row, values, nullptr,
        [&](const QJsonValue &reply) {
            out(compact(reply));
            exitCode = Success;
            finish();
        },
        [&](const QString &error) {
            err(QStringLiteral("error: ") + error);
            exitCode = FailureCallback;
            finish();
        });
    // Blocks until one of the queued quits arrives. exitCode then holds whatever the callbacks
    // set.
    loop.exec();
    return exitCode;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovenda"));
    AppConfig config = AppConfig::defaults();
    QStringList args = QCoreApplication::arguments();
    // The options are read out of args and the remaining words are used below. A problem with an
    // option ends the run with exit 2 before any request is made.
    if (const QString problem = config.takeOptions(args); !problem.isEmpty()) {
        err(problem);
        return UsageError;
    }
    AppConfig::setCurrent(config);
    static StderrFeedback feedback; // outlives every request
    // For as long as main runs, the stderr feedback is the installed UserFeedback. Toasts,
    // statuses and alerts raised by the service code therefore become stderr lines.
    const Installed<UserFeedback>::Lease shownOnStderr(&feedback);

    // args[0] is the program, so fewer than two words means there is no command.
    if (args.size() < 2)
        return usage();
    const QString command = args.at(1);
    // Each command needs its exact number of words; any other shape falls through to usage(). For
    // example, `envelope` with no text exits with 2.
    if (command == QLatin1String("envelope") && args.size() == 3) {
        const auto envelope = ServerController::jiami(args.at(2));
        if (!envelope)
            return tooLong();
        out(envelope->toUtf8());
        return Success;
    }
    if (command == QLatin1String("tgid") && args.size() == 2) {
        out(ServerController::gettgid().toUtf8());
        return Success;
    }
    if (command == QLatin1String("call") && args.size() >= 3)
        return callOperation(args.at(2), args.mid(3));
    if (command == QLatin1String("body") && args.size() >= 3)
        return printBody(args.at(2), args.mid(3));
    return usage();
}
