#pragma once
// The audio the Brasero and K3b fixture projects name, written at test time by
// tests/fixtures/discprojects/make-audio.sh and make-freeformat.sh (their
// lengths are the tests' table).

#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace sw::test::discaudio {

// The folder the programs' projects were written against, replaced by the
// folder the audio is generated in.
inline const QByteArray kWrittenFolder = "/tmp/sleevewright-audio";

// The scripts and the tools each needs: make-audio.sh, and make-freeformat.sh
// (the free-format MP3 files of "Free Format.k3b").
inline const QString kAudioScript = QStringLiteral("discprojects/make-audio.sh");
inline const QStringList kAudioTools{"sox", "flac", "oggenc", "opusenc", "ffmpeg"};
inline const QString kFreeFormatScript = QStringLiteral("discprojects/make-freeformat.sh");
inline const QStringList kFreeFormatTools{"sox", "lame"};

// Of the tools a script needs, those not installed.
inline QStringList missingTools(const QStringList& tools = kAudioTools)
{
    QStringList missing;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    return missing;
}

// Writes the audio into `folder` (by make-audio.sh, or another script of the
// fixtures); the script's complaint when it fails.
inline std::optional<QString> writeAudio(const QString& folder, const QString& script = kAudioScript)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("sh"), {fixturePath(script), folder});
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return QString::fromUtf8(run.readAll()) + run.errorString();
    return std::nullopt;
}

} // namespace sw::test::discaudio
