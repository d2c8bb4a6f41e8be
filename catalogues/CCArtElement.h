#pragma once
// One picture of the clip-art catalogue ("Clipart.xml"): its file, category and
// search words.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace sw {

struct CCArtElement
{
    QString fileName;
    QString category;
    QStringList words;

    // Every element of the catalogue that has children; the category joins the
    // words of an element that has both. Empty, with "Search XML was not found"
    // logged, when the file cannot be read or is no XML document.
    static QList<CCArtElement> readCatalogue(const QString& path);
    // The same for the catalogue's bytes.
    static QList<CCArtElement> parseCatalogue(const QByteArray& xml);
};

} // namespace sw
