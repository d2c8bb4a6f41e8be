#pragma once
// The value handed to smart fields: a page number and count, or a date.

#include <QString>
#include <QVariant>

class CDDVariant
{
public:
    enum Type { kNoNumbers = 0, kIntegers = 1, kObject = 3 };

    // Tag 0, zero numbers, the current date and time as object.
    CDDVariant();

    void SetIntValues(int first, int second);
    // Tag 1: the first number; tag 3: the object in the user's locale; else "".
    QString GetStringValue() const;

    int type = kNoNumbers;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    QVariant object;
};
