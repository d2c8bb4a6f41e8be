#pragma once
// The text encodings offered for importing text files. An encoding is kept as
// the platform string-encoding number the settings store ("FTEncodingsKey"
// holds each as the decimal string of its signed 32-bit value); encodings that
// have no number of their own are 0x80000000 plus their Core Foundation number.
// Each known number maps to a decoder: QStringDecoder for UTF-8, UTF-16 and
// Latin-1, a code page of CodePages for the rest.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace sw {

class TextEncodings
{
public:
    // The default offer, in menu order, as stored strings: "10", "4", "30", ...
    static QStringList defaultList();
    // The number an entry of the stored list holds; none for a separator "-" or
    // anything that is not a decimal 32-bit number.
    static std::optional<int> numberFromEntry(const QString& entry);

    static bool isKnown(int encoding);
    // The encoding's user-visible name; empty for an unknown number.
    static QString displayName(int encoding);
    // The text of the bytes; none (and a message in *error) for an unknown
    // encoding or bytes that are not valid in it.
    static std::optional<QString> decode(const QByteArray& bytes, int encoding, QString* error = nullptr);
};

} // namespace sw
