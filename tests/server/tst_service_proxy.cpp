// Behind a balancer (a real nginx in front of two instances on one database): the service
// reads who a client is from the forwarding headers of the proxies it trusts, so one
// client's failed logins slow that client only; from anyone else those headers change nothing.
#include "ClientAddressTest.h"
#include "TestEnvironment.h"
#include "accounts/Throttles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <unistd.h>

class ServiceProxyTest : public ClientAddressTest
{
    Q_OBJECT
    TestEnvironment m_env;
    QTemporaryDir m_nginxDir;
    QProcess m_nginx;
    QUrl m_front;
    std::unique_ptr<ServiceProcess> m_second;

    static QByteArray withHeader(const QByteArray &request, const QByteArray &header)
    {
        QByteArray out = request;
        return out.replace("Host: 127.0.0.1\r\n", "Host: 127.0.0.1\r\n" + header + "\r\n");
    }

    // One request through nginx from a client address, and its reply envelope.
    QJsonObject viaFront(const QString &from, const QByteArray &request) { return answerTo(m_front, from, request); }

    static QByteArray loginRequest(const QString &name, const QString &password)
    {
        return operation(QString("api=login&password=%1&tgid=8999&username=%2").arg(password, name));
    }

    QString nginxConfig(quint16 port) const
    {
        const QString dir = m_nginxDir.path();
        QString config;
        // As root, nginx's workers would switch to a user that may not read this directory.
        if (::geteuid() == 0)
            config += "user root;\n";
        config += QString("daemon off;\nworker_processes 1;\nerror_log %1/error.log;\npid %1/nginx.pid;\n"
                          "events { worker_connections 256; }\n"
                          "http {\n"
                          "  access_log off;\n"
                          "  client_body_temp_path %1/body; proxy_temp_path %1/proxy; fastcgi_temp_path %1/fastcgi;\n"
                          "  uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
                          "  upstream ovenda { server 127.0.0.1:%2; server 127.0.0.1:%3; }\n"
                          "  server {\n"
                          "    listen 127.0.0.1:%4;\n"
                          "    location / {\n"
                          "      proxy_pass http://ovenda;\n"
                          "      proxy_http_version 1.1;\n"
                          "      proxy_set_header Host $host;\n"
                          "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
                          "      proxy_set_header X-Forwarded-Proto $scheme;\n"
                          "      proxy_next_upstream error timeout http_503;\n"
                          "    }\n"
                          "  }\n"
                          "}\n")
                      .arg(dir)
                      .arg(m_service.url().port())
                      .arg(m_second->url().port())
                      .arg(port);
        return config;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString nginx = QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/usr/local/sbin", "/usr/bin"});
        if (nginx.isEmpty())
            QSKIP("nginx is not installed (scripts/setup installs nginx-light)");
        // Both instances trust the balancer on this machine, and only it.
        const QStringList behindNginx{"--trusted-proxy", "127.0.0.1", "--throttle-minute", "60"};
        m_second = std::make_unique<ServiceProcess>(m_service.usesPostgres() ? QString() : m_service.dataDir(),
                                                    m_service.database());
        QVERIFY2(m_service.start(behindNginx), qPrintable(m_service.log()));
        QVERIFY2(m_second->start(behindNginx), qPrintable(m_second->log()));

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        QFile config(m_nginxDir.filePath("nginx.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(nginxConfig(port).toUtf8());
        config.close();
        m_nginx.setProcessChannelMode(QProcess::MergedChannels);
        m_nginx.start(nginx, {"-p", m_nginxDir.path(), "-c", config.fileName()});
        QVERIFY2(m_nginx.waitForStarted(30000), qPrintable(m_nginx.errorString()));
        m_front = QUrl(QString("http://127.0.0.1:%1").arg(port));
        // Up once it answers through to an instance.
        QTRY_VERIFY2_WITH_TIMEOUT(isOk(viaFront("127.0.0.1", operation("api=getversion&tgid=8999&type=2")))
                                      || m_nginx.state() != QProcess::Running,
                                  qPrintable(QString::fromLocal8Bit(m_nginx.readAll())), AnswerMs);
        QVERIFY2(m_nginx.state() == QProcess::Running, qPrintable(QString::fromLocal8Bit(m_nginx.readAll())));
        QVERIFY(
            isOk(viaFront("127.0.0.3", operation("api=register&password=Share-Pass-1&password1=Share-Pass-1&tgid=8999"
                                                 "&username=sharer"))));
    }

    void cleanupTestCase()
    {
        if (m_nginx.state() == QProcess::Running) {
            m_nginx.terminate();
            (void)waitUntilEnded(m_nginx);
        }
    }

    void oneClientsGuessesSlowThatClientOnly()
    {
        // One client behind the balancer guesses, its requests spread over both instances...
        for (int i = 0; i <= Throttles::FreePairFailures; ++i)
            QCOMPARE(msg(viaFront("127.0.0.2", loginRequest("sharer", QString("guess-%1").arg(i)))),
                     QString("用户名或密码错误"));
        QCOMPARE(msg(viaFront("127.0.0.2", loginRequest("sharer", "Share-Pass-1"))),
                 QString("尝试次数过多，请 1 分钟后再试"));
        // ...and cannot shake its block off by naming another address: the balancer adds the real one.
        QCOMPARE(msg(viaFront("127.0.0.2",
                              withHeader(loginRequest("sharer", "Share-Pass-1"), "X-Forwarded-For: 127.0.0.66"))),
                 QString("尝试次数过多，请 1 分钟后再试"));
        // Another client behind the same balancer logs in.
        QVERIFY(isOk(viaFront("127.0.0.3", loginRequest("sharer", "Share-Pass-1"))));
    }

    void aClientReachingAnInstanceDirectlyCannotNameItsAddress()
    {
        // Not the balancer: its forwarding headers name an innocent client, and count for nothing.
        for (int i = 0; i <= Throttles::FreePairFailures; ++i) {
            const QByteArray forged = withHeader(loginRequest("sharer", QString("forged-%1").arg(i)),
                                                 "X-Forwarded-For: 127.0.0.5\r\nForwarded: for=127.0.0.5");
            QCOMPARE(msg(answerTo((i % 2 ? m_second.get() : &m_service)->url(), "127.0.0.4", forged)),
                     QString("用户名或密码错误"));
        }
        const QByteArray forged = withHeader(loginRequest("sharer", "Share-Pass-1"), "X-Forwarded-For: 127.0.0.6");
        QCOMPARE(msg(answerTo(m_service.url(), "127.0.0.4", forged)), QString("尝试次数过多，请 1 分钟后再试"));
        QVERIFY(isOk(viaFront("127.0.0.5", loginRequest("sharer", "Share-Pass-1"))));
    }
};

QTEST_GUILESS_MAIN(ServiceProxyTest)
#include "tst_service_proxy.moc"
