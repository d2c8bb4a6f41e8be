#pragma once
// Tables of contents from ".TOC.plist" files the tests write, one per drive;
// an unreadable file is a drive without a disc.
#include "import/TocSource.h"
#include "platform/PropertyList.h"

#include <QStringList>

class FakeTocSource : public sw::TocSource
{
public:
    explicit FakeTocSource(QStringList files) : m_files(std::move(files)) {}

    QVariantList tablesOfContents() override
    {
        QVariantList tables;
        for (const QString& file : m_files)
            if (std::optional<QVariant> table = sw::PropertyList::readFile(file))
                tables.append(*table);
        return tables;
    }
    QStringList drives() override { return m_files; }

private:
    QStringList m_files;
};
