#pragma once
// Strings made many at a time (the strings of a property-list tree) in shared
// blocks instead of an allocation each. Every string is an ordinary QString
// whose characters lie in a block that many strings hold; the block goes when
// the last of them (and the arena) lets go, so a tree's strings go at once with
// the tree. Changing such a string copies it first, as for any shared string.
// Blocks grow from small to kMaxBlockChars, so a small property list keeps no
// large block alive. One thread at a time.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

class StringArena
{
public:
    StringArena() = default;
    ~StringArena();
    StringArena(const StringArena&) = delete;
    StringArena& operator=(const StringArena&) = delete;

    // What QString::fromUtf8 makes of the bytes.
    QString fromUtf8(QByteArrayView utf8);

    static constexpr qsizetype kMaxBlockChars = 32 * 1024;

private:
    bool makeRoom(qsizetype chars);
    void release();

    QTypedArrayData<char16_t>* m_block = nullptr;
    char16_t* m_next = nullptr;
    qsizetype m_free = 0;
    qsizetype m_blockChars = 256;
    QStringDecoder m_decoder{QStringConverter::Utf8,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};
