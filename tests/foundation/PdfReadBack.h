#pragma once
// Reads PDF data back with poppler's command-line tools (pdfinfo, pdftoppm).
// Tests skip when the tools are missing.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class PdfReadBack
{
public:
    // Writes the data into a temporary file.
    explicit PdfReadBack(const QByteArray& pdf) : mPath(mDir.filePath(QStringLiteral("data.pdf")))
    {
        QFile file(mPath);
        mWritten = file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
    }

    static bool toolsAvailable()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    }

    // The value of one "Name: value" line of pdfinfo's output, empty on failure.
    QString info(const QString& name) const
    {
        QByteArray output;
        if (!run(QStringLiteral("pdfinfo"), {mPath}, &output))
            return {};
        for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n')))
            if (line.startsWith(name + QLatin1Char(':')))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }

    // Page n (from 1) rasterised at dpi; null on failure.
    QImage page(int n, int dpi) const
    {
        const QString prefix = mDir.filePath(QStringLiteral("page%1").arg(dpi));
        if (!run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                  QString::number(n), QStringLiteral("-l"), QString::number(n), mPath, prefix}))
            return {};
        // pdftoppm pads the page number to the width of the page count.
        for (const QString& name : {QStringLiteral("%1-%2.png"), QStringLiteral("%1-0%2.png")}) {
            const QImage image(name.arg(prefix).arg(n));
            if (!image.isNull())
                return image;
        }
        return {};
    }

    // The horizontal resolutions of the page's images (pdfimages -list), soft
    // masks included; empty when there are none or pdfimages is missing.
    QList<int> imageResolutions() const
    {
        QByteArray output;
        QList<int> ppi;
        if (!run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), mPath}, &output))
            return ppi;
        const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
        for (const QString& line : lines.mid(2)) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            if (fields.size() >= 14 && fields.at(0) != QStringLiteral("page"))
                ppi.append(fields.at(12).toInt());
        }
        return ppi;
    }

private:
    bool run(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr) const
    {
        if (!mWritten)
            return false;
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return false;
        if (output)
            *output = process.readAllStandardOutput();
        return true;
    }

    QTemporaryDir mDir;
    QString mPath;
    bool mWritten = false;
};
