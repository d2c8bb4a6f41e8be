#pragma once
// Builds the QVariant tree of an XML property list from PlistXmlReader's events. Equal
// dictionary keys share one QString, and short repeated strings (kinds, genres, artists of a
// music library) usually do too, which keeps a library's tree near twice its file size.
// A dictionary holding only "CF$UID" with a non-negative integer becomes a PlistUid.
//
// A handler that wants one subtree of a large file can forward that subtree's events to a
// builder of its own.

#include "platform/PlistXmlHandler.h"

#include <QVariant>
#include <memory>

namespace sw {

class PlistTreeBuilder : public PlistXmlHandler
{
public:
    PlistTreeBuilder();
    ~PlistTreeBuilder() override;

    // The value read, once the containers are closed; the builder is then empty again.
    QVariant takeResult();

    bool beginDict() override;
    void endDict() override;
    bool beginArray() override;
    void endArray() override;
    void key(QByteArrayView utf8) override;
    void string(QByteArrayView utf8) override;
    void data(QByteArrayView bytes) override;
    void date(const QDateTime& utc) override;
    void integer(qint64 value) override;
    void unsignedInteger(quint64 value) override;
    void real(double value) override;
    void boolean(bool value) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sw
