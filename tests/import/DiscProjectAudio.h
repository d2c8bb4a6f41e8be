#pragma once
// The audio the Brasero and K3b fixture projects name, written at test time by
// tests/fixtures/discprojects/make-audio.sh, make-freeformat.sh and
// make-xinglie.sh (their lengths are the tests' table), and the length
// reader's reproducers.

#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace sw::test::discaudio {

// The folder the programs' projects were written against, replaced by the
// folder the audio is generated in.
inline const QByteArray kWrittenFolder = "/tmp/sleevewright-audio";

// The scripts and the tools each needs: make-audio.sh, make-freeformat.sh
// (the free-format MP3 files of "Free Format.k3b") and make-xinglie.sh (the
// MP3 file of "Xing Lie.k3b", whose Xing header claims ten times its frames).
inline const QString kAudioScript = QStringLiteral("discprojects/make-audio.sh");
inline const QStringList kAudioTools{"sox", "flac", "oggenc", "opusenc", "ffmpeg"};
inline const QString kFreeFormatScript = QStringLiteral("discprojects/make-freeformat.sh");
inline const QStringList kFreeFormatTools{"sox", "lame"};
inline const QString kXingLieScript = QStringLiteral("discprojects/make-xinglie.sh");
inline const QStringList kXingLieTools{"sox", "lame", "python3"};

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

// Runs a fixture script with its arguments; its complaint when it fails.
inline std::optional<QString> runFixtureScript(const QString& program, const QString& script,
                                               const QStringList& arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, QStringList{fixturePath(script)} + arguments);
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return QString::fromUtf8(run.readAll()) + run.errorString();
    return std::nullopt;
}

// Writes the audio into `folder` (by make-audio.sh, or another script of the
// fixtures); the script's complaint when it fails.
inline std::optional<QString> writeAudio(const QString& folder, const QString& script = kAudioScript)
{
    return runFixtureScript(QStringLiteral("sh"), script, {folder});
}

// The files made to cost the length reader its time or its sums, written by
// tests/fixtures/audio/make-length-reproducers.py into `folder`: many-links.ogg
// of `links` chained streams, overflow.ogg, never-chaining.mp3 of `kibibytes`
// KiB of headers.
inline std::optional<QString> writeLengthReproducers(const QString& folder, int links, int kibibytes)
{
    return runFixtureScript(QStringLiteral("python3"), QStringLiteral("audio/make-length-reproducers.py"),
                            {folder, QString::number(links), QString::number(kibibytes)});
}

} // namespace sw::test::discaudio
