/*
 * Gives the pictures of a written package stable names by changing the number after "si" to 0, in
 * the folder and in "doc.thread" alike: "si4821-3.png" becomes "si0-3.png".
 */
#include "FixedPictureNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

bool fixPictureNames(const QString& package)
{
    static const QRegularExpression drawn(QStringLiteral(R"(^si\d+-(\d+)(\..*)?$)"));
    QFile thread(package + QStringLiteral("/doc.thread"));
    if (!thread.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = thread.readAll();
    thread.close();
    const QDir folder(package);
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = drawn.match(name);
        if (!match.hasMatch())
            continue;
        const QString fixed = QStringLiteral("si0-") + match.captured(1) + match.captured(2);
        if (!QFile::rename(folder.filePath(name), folder.filePath(fixed)))
            return false;
        // The enclosing ">" and "<" restrict the match to a whole element text, so "si7-1" is not
        // replaced inside "si7-12".
        text.replace(">" + name.toUtf8() + "<", ">" + fixed.toUtf8() + "<");
    }
    QSaveFile out(thread.fileName());
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}
