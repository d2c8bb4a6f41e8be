#pragma once
// A small element tree for the two catalogue resources ("DesignElements",
// "PaperFormats"). Only elements and their text are kept: comments, processing
// instructions and whitespace-only text are dropped, so a note in the file can
// never be mistaken for a catalogue entry. Documents with a DTD are refused
// (no entity declarations, nothing fetched), and size, depth and element count
// are bounded: the files are ours, but a damaged or replaced one must not hang
// or exhaust the process.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace sw {

class CatalogueXml
{
public:
    struct Element
    {
        QString name;
        // The element's own text (its text children joined), not its descendants'.
        QString text;
        bool hasText = false;
        std::vector<Element> children;

        // The catalogues' tags are compared ignoring case.
        bool isTag(const char* tag) const;
    };

    static constexpr qsizetype kMaxInputBytes = 8 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr qsizetype kMaxElements = 200000;

    // The document element of xml, or nullopt with *error set when the input is
    // not well-formed, has a DTD, or passes a bound.
    static std::optional<Element> parse(const QByteArray& xml, QString* error = nullptr);
    // The file's bytes, read one byte past kMaxInputBytes at most so that parse
    // refuses an oversized file without reading all of it; empty when it cannot
    // be read.
    static QByteArray readFile(const QString& path);
};

} // namespace sw
