#pragma once
// Receives the values of an XML property list in document order from PlistXmlReader.
// Texts arrive as spans of validated UTF-8 that stay valid only during the call, so a
// handler that keeps nothing allocates nothing. Every callback has an empty default.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QDateTime;

namespace sw {

class PlistXmlHandler
{
public:
    virtual ~PlistXmlHandler();

    // Containers. Returning false skips the container: its contents are checked for
    // well-formedness but not reported, and the matching end call is not made.
    virtual bool beginDict() { return true; }
    virtual void endDict() {}
    virtual bool beginArray() { return true; }
    virtual void endArray() {}

    // A dictionary key; the next value (or container) belongs to it.
    virtual void key(QByteArrayView utf8) { Q_UNUSED(utf8); }

    virtual void string(QByteArrayView utf8) { Q_UNUSED(utf8); }
    // Decoded bytes of a <data> element.
    virtual void data(QByteArrayView bytes) { Q_UNUSED(bytes); }
    virtual void date(const QDateTime& utc) { Q_UNUSED(utc); }
    // What the reader calls for a date: a handler that keeps the milliseconds since 1970
    // need not build a QDateTime for each.
    virtual void dateMSecs(qint64 msecsSince1970);
    virtual void integer(qint64 value) { Q_UNUSED(value); }
    // Only for values above INT64_MAX.
    virtual void unsignedInteger(quint64 value) { Q_UNUSED(value); }
    virtual void real(double value) { Q_UNUSED(value); }
    virtual void boolean(bool value) { Q_UNUSED(value); }

    // Stops the read from inside a callback; the reader fails with this message at the
    // offset of the value being reported.
    void abort(const QString& message)
    {
        m_aborted = true;
        m_abortMessage = message;
    }
    bool aborted() const { return m_aborted; }
    const QString& abortMessage() const { return m_abortMessage; }

private:
    bool m_aborted = false;
    QString m_abortMessage;
};

} // namespace sw
