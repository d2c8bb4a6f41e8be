#pragma once
// What the picture helper answered about a picture, kept by the picture's
// bytes: its size and first look, and whose vectors look as its pixels do
// with their recording. A picture read again (a document reopened, its
// preview and then its export, the same picture in many places) asks the
// helper nothing it has answered, and is decided once, also in the next
// process: the application keeps the answers in the user's cache folder too
// (QStandardPaths::CacheLocation/pictures; the build's generators and the tools
// keep them in memory only). Bounded (64 MB in memory, 256 MB
// in the folder), the least recently used going first. Thread-safe.

#include "platform/PictureProtocol.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <optional>

namespace sw::PictureCache {

struct Look
{
    QSizeF size;
    QImage firstLook;
    qint64 checks = 0;
    bool plain = false; // an SVG drawing's markup alone gave its size (SvgVectorImage::plainSize)
};

struct Vectors
{
    PictureProtocol::Vectors kind = PictureProtocol::Vectors::None;
    QByteArray recording; // QPicture data
};

// A picture's bytes as it came (an SVG drawing's before its markup is cleaned).
QByteArray key(PictureProtocol::Kind kind, const QByteArray& bytes);

std::optional<Look> look(const QByteArray& key);
void keepLook(const QByteArray& key, const Look& look);
std::optional<Vectors> vectors(const QByteArray& key);
void keepVectors(const QByteArray& key, const Vectors& vectors);

// Forgets everything, in memory and in the folder (tests, benchmarks).
void clear();
// Forgets what is in memory only, as a new process finds the folder (tests).
void clearMemory();

} // namespace sw::PictureCache
