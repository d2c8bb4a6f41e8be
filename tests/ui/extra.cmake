# The stand-in image-filter plug-in that tests/foundation builds, for the document window's filter menu.
add_dependencies(${exe} tintwell_good)
target_compile_definitions(${exe} PRIVATE SW_TINTWELL_GOOD_DIR="${CMAKE_CURRENT_BINARY_DIR}/tintwell-good")
