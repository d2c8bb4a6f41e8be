/*
 * Turns the value into text according to its type tag: the first integer, the object, or an empty
 * string; a QDateTime is written in the system locale's long format.
 */
#include "foundation/CDDVariant.h"

#include <QDateTime>
#include <QLocale>

CDDVariant::CDDVariant() : object(QDateTime::currentDateTime()) {}

void CDDVariant::SetIntValues(int first, int second)
{
    value1 = first;
    value2 = second;
    type = kIntegers;
}

QString CDDVariant::GetStringValue() const
{
    switch (type) {
    case kIntegers:
        return QString::number(value1);
    case kObject:
        if (object.metaType().id() == QMetaType::QDateTime)
            return QLocale::system().toString(object.toDateTime(), QLocale::LongFormat);
        return object.toString();
    default:
        return QString();
    }
}
