# The catalogues start empty for every class, as in the kernel's tests; the ink
# check of rendered images is shared with them.
target_sources(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/kernel/CatalogueReset.cpp)
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/kernel)
# Exports are read back with poppler's tools, as the renderer's own tests do.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
# The print start asks the stand-in LightScribe library (built by the printing tests) for drives.
sw_test_needs(${exe} fakelightscribe_full)
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/printing ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/fakelightscribe)
target_compile_definitions(${exe} PRIVATE
  SW_FAKE_LIGHTSCRIBE_FULL="${CMAKE_CURRENT_BINARY_DIR}/fakelightscribe-full/liblightscribe.so")
