#pragma once
// A music application for the script bridge: it answers the scripts the tests
// expect from the tables it is given and notes every script it ran.
#include "import/MusicScriptBridge.h"

#include <QHash>
#include <QStringList>

class FakeMusicApplication : public sw::MusicScriptBridge
{
public:
    QString version = QStringLiteral("10.1");
    QList<QVariantList> playlists; // the playlist script's result lists
    QList<QVariantList> tracks;    // the track script's result lists; empty: the run fails
    QStringList ran;

    std::optional<QVariant> runScript(const QString& source) override
    {
        ran.append(source);
        if (source.endsWith(QLatin1String("get version")))
            return QVariant(version);
        if (source.endsWith(QLatin1String("get number of playlists")))
            return QVariant(QString::number(playlists.size()));
        if (source.endsWith(QLatin1String("get number of tracks of playlist 1")))
            return QVariant(QString::number(tracks.size()));
        const qsizetype at = source.indexOf(QLatin1String("<script "));
        if (!source.startsWith(QLatin1String("set n to ")) || at < 0)
            return std::nullopt;
        const int n = source.mid(9, at - 9).toInt();
        const QList<QVariantList>& results =
            source.mid(at).startsWith(QLatin1String("<script Tracks>")) ? tracks : playlists;
        if (n < 1 || n > results.size() || results.at(n - 1).isEmpty())
            return std::nullopt;
        return QVariant(results.at(n - 1));
    }
    std::optional<QString> scriptText(const QString& name) override
    {
        return QStringLiteral("<script ") + name + QStringLiteral(">");
    }
};
