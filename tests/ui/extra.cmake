# The stand-in image-filter plug-in the foundation tests build, for the crop editor.
add_dependencies(${exe} tintwell_good)
target_compile_definitions(${exe} PRIVATE SW_TINTWELL_GOOD="$<TARGET_FILE:tintwell_good>")
# Printed PDFs are read back with poppler's tools, as the renderer's own tests do.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
# The documents the document tests build.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/document)
# The clip-art fixture library the catalogue tests make, and their fixture makers.
add_dependencies(${exe} sw_clipart_fixture)
target_compile_definitions(${exe} PRIVATE SW_CLIPART_FIXTURE="${CMAKE_CURRENT_BINARY_DIR}/clipart-fixture")
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/catalogues)
# The basic shapes and collages the build makes, for the browsers' tests.
add_dependencies(${exe} sw_shapes sw_collages)
target_compile_definitions(${exe} PRIVATE SW_BUILT_LIBRARY="${SW_BUILD_RESOURCES}/BundleLibrary")
