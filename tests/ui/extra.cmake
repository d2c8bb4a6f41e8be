# Printed PDFs are read back with poppler's tools, as the renderer's own tests do.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
# The documents the document tests build.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/document)
