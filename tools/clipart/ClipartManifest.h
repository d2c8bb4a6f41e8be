#pragma once
// One line of the clip-art manifest: tab-separated source path (relative to the
// SVG folder), SHA-256 of the source, category, caption and comma-separated
// keywords. The caption is also the picture's file name in its category folder.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ClipartEntry
{
    QString source;
    QString sha256;
    QString category;
    QString name;
    QStringList keywords;

    // The picture's path relative to the clip-art folder.
    QString fileName() const { return category + QLatin1Char('/') + name + QStringLiteral(".pdf"); }
};

// The manifest's entries in file order; none, with the reason and line, when a
// line is malformed or names a picture twice.
std::optional<QList<ClipartEntry>> readClipartManifest(const QString& path, QString& error);
