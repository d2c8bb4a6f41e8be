// One delimited text file read and parsed in a process of its own, every field
// made into the string a caller gets, so that bench_delimitedtext.cpp can time
// the whole process beside libcsv's (libcsv_count.c) and read its peak. Prints
// the rows (the header row counted) and the fields; exits 1 when the file
// cannot be read. The parser is handed the file's mapped pages: a copy read
// into fresh memory costs more than the parse on this kind of machine. The
// import sheet's records are timed by delimited_sheet.cpp: apart, so that this
// process loads only what the parser needs.
#include "import/CCDDelimitedText.h"
#include "platform/MappedFile.h"
#include "platform/RegularFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<sw::MappedFile> file =
        sw::RegularFile::map(QString::fromLocal8Bit(argv[1]), qint64(1) << 31);
    if (!file)
        return 1;
    const QByteArrayView view = file->bytes();
    const std::unique_ptr<sw::CCDDelimitedText> parser =
        sw::CCDDelimitedText::initWithData(QByteArray::fromRawData(view.data(), view.size()));
    if (file->truncated())
        return 1;
    qint64 rows = parser->recordsCount() + (parser->hasHeader() ? 1 : 0);
    qint64 fields = parser->hasHeader() ? parser->fieldsCount() : 0;
    for (int record = 0; record < parser->recordsCount(); ++record) {
        for (unsigned field = 0;; ++field) {
            const std::optional<QString> text = parser->dataForLine(unsigned(record), field);
            if (!text)
                break;
            ++fields;
        }
    }
    std::printf("%lld %lld\n", qlonglong(rows), qlonglong(fields));
    return 0;
}
