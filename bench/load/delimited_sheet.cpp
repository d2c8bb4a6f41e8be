// The text-file import sheet's records built from one delimited text file, read as the
// sheet reads it, in a process of its own, so that bench_delimitedtext.cpp can time the
// whole process and read its peak. Prints the rows (the header row counted) and the
// fields, as delimited_count.cpp does; exits 1 when the file cannot be read.
#include "import/TextFileRecords.h"
#include "platform/RegularFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::optional<QByteArray> bytes = sw::RegularFile::read(path, qint64(1) << 31);
    if (!bytes)
        return 1;
    sw::TextFileRecords records;
    records.loadData(*bytes, path);
    const qint64 rows = records.rowCount() + (records.hasHeader() ? 1 : 0);
    qint64 fields = records.hasHeader() ? records.columnCount() : 0;
    for (int row = 0; row < records.rowCount(); ++row)
        for (int column = 0; column < records.columnCount() && !records.value(row, column).isNull(); ++column)
            ++fields;
    std::printf("%lld %lld\n", qlonglong(rows), qlonglong(fields));
    return 0;
}
