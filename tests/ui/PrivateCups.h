#pragma once
// A CUPS daemon of the test's own: its configuration, spool, logs and the one
// queue it holds live in a temporary folder, it listens on a free port of
// the loopback address, and the process reaches it through CUPS_SERVER.
// Nothing of the machine's printing set-up is read or changed. The queue
// writes each job's output to one file, which the test reads back.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class PrivateCups
{
public:
    ~PrivateCups() { stop(); }

    // Starts the daemon with one queue (the default) of the PPD; false with
    // error() saying why.
    bool start(const QString& queue, const QString& ppd)
    {
        const QString cupsd = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty())
            return fail(QStringLiteral("cupsd is not installed (Debian package cups-daemon)"));
        if (!m_folder.isValid())
            return fail(QStringLiteral("no temporary folder"));
        // The daemon runs its filters as another user, who must reach the spool and the output.
        QFile::setPermissions(m_folder.path(), QFile::permissions(m_folder.path()) | QFileDevice::ExeOther |
                                                   QFileDevice::ReadOther | QFileDevice::ExeGroup |
                                                   QFileDevice::ReadGroup);
        QDir root(m_folder.path());
        for (const char* sub : {"ppd", "spool", "spool/tmp", "cache", "state", "log", "out"})
            root.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(path("out"), QFileDevice::Permissions(0x7777));
        QFile::remove(path("ppd/%1.ppd").arg(queue));
        if (!QFile::copy(ppd, path("ppd/%1.ppd").arg(queue)))
            return fail(QStringLiteral("the PPD %1 cannot be copied").arg(ppd));
        m_queue = queue;
        write("printers.conf", QStringLiteral("<DefaultPrinter %1>\nInfo Letter paper by default\n"
                                              "DeviceURI file://%2\nState Idle\nType 8425484\nAccepting Yes\n"
                                              "Shared No\nJobSheets none none\nOpPolicy default\n"
                                              "ErrorPolicy abort-job\n</DefaultPrinter>\n")
                                   .arg(queue, outputPath()));
        write("cups-files.conf",
              QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                             "TempDir %1/spool/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "DocumentRoot /usr/share/cups/doc-root\nErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nFileDevice Yes\n"
                             "Sandboxing Relaxed\n")
                  .arg(m_folder.path()));
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_port = freePort();
            write("cupsd.conf",
                  QStringLiteral("Listen 127.0.0.1:%1\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                 "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n"
                                 "</Location>\n")
                      .arg(m_port));
            m_daemon.setProcessChannelMode(QProcess::MergedChannels);
            m_daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"),
                                   QStringLiteral("-s"), path("cups-files.conf")});
            if (!m_daemon.waitForStarted(5000))
                return fail(QStringLiteral("cupsd did not start: %1").arg(m_daemon.errorString()));
            if (waitUntilListening())
                break;
            stop();
        }
        if (m_daemon.state() != QProcess::Running)
            return fail(QStringLiteral("cupsd stopped: %1 %2")
                            .arg(QString::fromLocal8Bit(m_daemon.readAll()), logTail()));
        qputenv("CUPS_SERVER", server().toLatin1());
        return true;
    }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    QString error() const { return m_error; }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString queue() const { return m_queue; }
    // Where the queue writes each job, overwritten by the next.
    QString outputPath() const { return path("out/printed.pdf"); }

    // Waits for job n (from 1) to end; empty when it completed, else why not.
    QString waitForJob(int n, int milliseconds = 60000)
    {
        const QString tag = QStringLiteral("[Job %1] ").arg(n);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            const QString log = errorLog();
            if (log.contains(tag + QStringLiteral("Job completed.")))
                return QString();
            for (const QString& ending :
                 {QStringLiteral("Job stopped"), QStringLiteral("aborted"), QStringLiteral("canceled")})
                if (log.contains(tag + ending))
                    return QStringLiteral("job %1 did not complete:\n%2").arg(n).arg(logTail());
            QTest::qWait(100);
        }
        return QStringLiteral("job %1 did not end within %2 ms:\n%3").arg(n).arg(milliseconds).arg(logTail());
    }
    // Whether the daemon ever heard of job n.
    bool hasJob(int n) const { return errorLog().contains(QStringLiteral("[Job %1] ").arg(n)); }

    QString errorLog() const
    {
        QFile file(path("log/error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString logTail() const { return errorLog().right(3000); }

private:
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    void write(const char* name, const QString& text) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    bool fail(const QString& why)
    {
        m_error = why;
        return false;
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool waitUntilListening()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && m_daemon.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_error;
    QString m_queue;
    quint16 m_port = 0;
};
