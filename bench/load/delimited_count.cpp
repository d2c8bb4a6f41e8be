// One delimited text file read and parsed in a process of its own, every field
// made into the string a caller gets, so that bench_delimitedtext.cpp can time
// the whole process beside libcsv's (libcsv_count.c) and read its peak. Prints
// the rows (the header row counted) and the fields; exits 1 when the file
// cannot be read. The parser is handed the file's mapped pages: a copy read
// into fresh memory costs more than the parse on this kind of machine. With
// --sheet the text-file import sheet's records are built instead, from the
// file read as the sheet reads it.
#include "import/TextFileRecords.h"
#include "platform/MappedFile.h"
#include "platform/RegularFile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool sheet = argc == 3 && std::strcmp(argv[1], "--sheet") == 0;
    if (argc != 2 && !sheet) {
        std::fprintf(stderr, "usage: %s [--sheet] <file>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    qint64 rows = 0;
    qint64 fields = 0;
    if (sheet) {
        const std::optional<QByteArray> bytes = sw::RegularFile::read(path, qint64(1) << 31);
        if (!bytes)
            return 1;
        sw::TextFileRecords records;
        records.loadData(*bytes, path);
        rows = records.rowCount() + (records.hasHeader() ? 1 : 0);
        fields = records.hasHeader() ? records.columnCount() : 0;
        for (int row = 0; row < records.rowCount(); ++row)
            for (int column = 0; column < records.columnCount() && !records.value(row, column).isNull();
                 ++column)
                ++fields;
    } else {
        const std::unique_ptr<sw::MappedFile> file = sw::RegularFile::map(path, qint64(1) << 31);
        if (!file)
            return 1;
        const QByteArrayView view = file->bytes();
        const std::unique_ptr<sw::CCDDelimitedText> parser =
            sw::CCDDelimitedText::initWithData(QByteArray::fromRawData(view.data(), view.size()));
        if (file->truncated())
            return 1;
        rows = parser->recordsCount() + (parser->hasHeader() ? 1 : 0);
        fields = parser->hasHeader() ? parser->fieldsCount() : 0;
        for (int record = 0; record < parser->recordsCount(); ++record) {
            for (unsigned field = 0;; ++field) {
                const std::optional<QString> text = parser->dataForLine(unsigned(record), field);
                if (!text)
                    break;
                ++fields;
            }
        }
    }
    std::printf("%lld %lld\n", qlonglong(rows), qlonglong(fields));
    return 0;
}
