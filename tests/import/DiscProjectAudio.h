#pragma once
// The audio the Brasero and K3b fixture projects name, written at test time by
// tests/fixtures/discprojects/make-audio.sh (its lengths are the tests' table).

#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace sw::test::discaudio {

// The folder the programs' projects were written against, replaced by the
// folder the audio is generated in.
inline const QByteArray kWrittenFolder = "/tmp/sleevewright-audio";

// The tools the script needs that are not installed.
inline QStringList missingTools()
{
    QStringList missing;
    for (const char* tool : {"sox", "flac", "oggenc", "opusenc", "ffmpeg"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing.append(QString::fromLatin1(tool));
    }
    return missing;
}

// Writes the audio into `folder`; the script's complaint when it fails.
inline std::optional<QString> writeAudio(const QString& folder)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("sh"), {fixturePath(QStringLiteral("discprojects/make-audio.sh")), folder});
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return QString::fromUtf8(script.readAll()) + script.errorString();
    return std::nullopt;
}

} // namespace sw::test::discaudio
