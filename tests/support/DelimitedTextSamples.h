#pragma once
// Delimited text the text-file import tests feed in: a text in one of the
// encodings a file may come in, and a numbered comma-separated table.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace sw::test {

// "utf8", "latin1" or "utf16" (little-endian, with its mark).
inline QByteArray encodedText(const QString& text, const QByteArray& encoding)
{
    if (encoding == "latin1")
        return text.toLatin1();
    if (encoding == "utf16") {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        return encoder(text);
    }
    return text.toUtf8();
}

// "Name,Number" and rows "n0,0", "n1,1" ...
inline QByteArray numberedRows(int count)
{
    QByteArray text = "Name,Number\n";
    for (int i = 0; i < count; ++i)
        text += "n" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    return text;
}

} // namespace sw::test
