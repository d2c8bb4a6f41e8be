#pragma once
// The picture helpers this process started, as the kernel sees them (/proc):
// which run, and which reader modules each has loaded.

#include "platform/picture/PictureKinds.h"
#include "platform/picture/PictureProtocol.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace sw::test {

inline std::vector<pid_t> helperProcesses()
{
    std::vector<pid_t> found;
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!isNumber || !stat.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        // After the name in parentheses: the state, then the parent.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self &&
            command.readAll().split('\0').front().endsWith(PictureProtocol::kProgram))
            found.push_back(pid);
    }
    return found;
}

// The reader modules of the kinds the helper reads that the process has not loaded (mapped).
inline QStringList readersNotLoadedIn(pid_t helper)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(helper));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no process %1)").arg(helper)};
    const QByteArray mapped = maps.readAll();
    QStringList missing;
    for (const PictureKinds::Kind& row : PictureKinds::all())
        if (row.reader == PictureKinds::Reader::Helper &&
            !mapped.contains('/' + QByteArray(row.module) + '\n'))
            missing << QLatin1String(row.module);
    return missing;
}

} // namespace sw::test
