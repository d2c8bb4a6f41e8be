# The programs a benchmark times beside the same source built at another commit of ours:
# bench/other-build.sh lays this file and their sources over an older tree's bench/ and builds
# them there. Each source compiles against the older trees too.
# A document of SVG pictures exported as PDF (bench_svgdocumentpdf.cpp).
sw_bench_program(sw_svgdocument_pdf SW_SVGDOCUMENT_PDF SOURCES process/SvgDocumentPdf.cpp LINKS ${SW_TOP_LIBRARY})
# Pictures in a canvas's window: dropped or opened, shown, zoomed (bench_picturewindow.cpp).
sw_bench_program(sw_picture_window SW_PICTURE_WINDOW SOURCES process/PictureWindow.cpp LINKS ${SW_TOP_LIBRARY})
# Both read formats and catalogues from the staged resources.
add_dependencies(sw_svgdocument_pdf sw_stage_resources)
add_dependencies(sw_picture_window sw_stage_resources)
set(SW_BENCH_PAIR_PROGRAMS sw_svgdocument_pdf sw_picture_window)
