/*
 * Turns a list of refused files into one alert, worded by how many there are and whether they
 * share a reason.
 */
#include "views/FilesNotPlaced.h"

#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"

#include <QFileInfo>
#include <QStringList>

namespace sw {

void tellFilesNotPlaced(const std::vector<FileNotPlaced>& files, const QString& name, QWidget* window)
{
    if (files.empty())
        return;
    // Names and reasons are filled in step, so one index serves both. A blank reason gets a
    // general one, which keeps the sentences whole.
    QStringList names;
    QStringList whys;
    for (const FileNotPlaced& file : files) {
        names << QFileInfo(file.path).fileName();
        whys << (file.why.trimmed().isEmpty() ? QStringLiteral("the picture cannot be read")
                                              : file.why.trimmed());
    }
    const QString why = whys.front();
    // Reasons are compared as trimmed text; a single differing one puts every file on its own
    // line.
    const bool oneWhy = whys.count(why) == whys.size();
    AlertRequest alert;
    alert.name = name;
    if (files.size() == 1) {
        alert.messageText = swTr("The file “%1” was not placed: %2.").arg(names.front(), why);
    } else if (oneWhy) {
        QStringList quoted;
        for (const QString& file : names)
            quoted << QStringLiteral("“%1”").arg(file);
        // At least two names are here, so one remains to join after the last is taken: a, b, c
        // read “a”, “b” and “c”.
        const QString last = quoted.takeLast();
        alert.messageText = swTr("The files %1 were not placed: %2.")
                                .arg(quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last, why);
    } else {
        alert.messageText = swTr("These %1 files were not placed:").arg(files.size());
        QStringList lines;
        for (qsizetype i = 0; i < names.size(); ++i)
            lines << QStringLiteral("%1 (%2)").arg(names.at(i), whys.at(i));
        alert.informativeText = lines.join(u'\n');
    }
    alert.window = window;
    DialogRunner::runAlert(alert);
}

} // namespace sw
