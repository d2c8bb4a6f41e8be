# The catalogues start empty for every class, as in the kernel's tests; the ink
# check of rendered images is shared with them.
target_sources(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/kernel/CatalogueReset.cpp)
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/kernel)
# Exports are read back with poppler's tools, as the renderer's own tests do.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
