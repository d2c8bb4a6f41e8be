/* The peer of delimited_count.cpp: libcsv reads a delimited text file and counts
 * its rows and fields, in a process of its own (bench_delimitedtext.cpp times both).
 * Prints the rows and the fields; exits 1 when the file cannot be read. */
#include <csv.h>

#include <stdio.h>
#include <stdlib.h>

struct counts
{
    unsigned long rows;
    unsigned long fields;
};

static void field(void* text, size_t length, void* data)
{
    (void)text;
    (void)length;
    ((struct counts*)data)->fields++;
}

static void row(int terminator, void* data)
{
    (void)terminator;
    ((struct counts*)data)->rows++;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    if (!file)
        return 1;
    struct csv_parser parser;
    if (csv_init(&parser, 0) != 0)
        return 1;
    struct counts counts = {0, 0};
    static char buffer[1 << 16];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (csv_parse(&parser, buffer, read, field, row, &counts) != read) {
            fprintf(stderr, "%s\n", csv_strerror(csv_error(&parser)));
            return 1;
        }
    }
    csv_fini(&parser, field, row, &counts);
    csv_free(&parser);
    fclose(file);
    printf("%lu %lu\n", counts.rows, counts.fields);
    return 0;
}
