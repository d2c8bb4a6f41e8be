// Makes the basic-shape library: one PDF per shape name, each a filled basic
// shape of that kind in the default style. The PDFs carry no date and a fixed
// document id, so that two builds make the same bytes.
//
// sw_shapegen --out <folder> [--stamp <file>]

#include "base/DocumentTypes.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTFilledBasicShape.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr double kSide = 72;

// Dates and ids replaced by characters of the same length keep the
// cross-reference offsets right.
QByteArray reproducible(QByteArray pdf)
{
    static const QRegularExpression varying(QStringLiteral(
        R"((/CreationDate \(D:|/ModDate \(D:)([^)]*)\)|/ID \[<([0-9A-Fa-f]*)>\s*<([0-9A-Fa-f]*)>\])"));
    QString text = QString::fromLatin1(pdf);
    QRegularExpressionMatchIterator it = varying.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        for (int group = 2; group <= 4; ++group) {
            if (match.capturedStart(group) < 0)
                continue;
            QString captured = match.captured(group);
            for (QChar& c : captured) {
                if (c.isLetterOrNumber())
                    c = u'0';
            }
            text.replace(match.capturedStart(group), captured.size(), captured);
        }
    }
    return text.toLatin1();
}

bool writeShape(const QString& folder, const QString& name)
{
    CFTFilledBasicShape shape(0, 0, kSide, kSide, nullptr);
    shape.setType(componentTypeByFileName(name));
    const QByteArray pdf = CDDDrawer::PDFDataForComponent(&shape, 0, 72);
    if (pdf.isEmpty()) {
        std::fprintf(stderr, "sw_shapegen: no PDF for %s\n", qPrintable(name));
        return false;
    }
    QSaveFile file(folder + u'/' + name + QStringLiteral(".pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(reproducible(pdf)) < 0 || !file.commit()) {
        std::fprintf(stderr, "sw_shapegen: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("The shape folder."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("stamp"), QStringLiteral("Touched when done."), QStringLiteral("file")});
    parser.process(app);
    const QString folder = parser.value(QStringLiteral("out"));
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "sw_shapegen: no output folder\n");
        return 1;
    }
    for (const QString& name : basicShapeNames()) {
        if (!writeShape(folder, name))
            return 1;
    }
    if (parser.isSet(QStringLiteral("stamp"))) {
        QFile stamp(parser.value(QStringLiteral("stamp")));
        if (!stamp.open(QIODevice::WriteOnly))
            return 1;
    }
    return 0;
}
