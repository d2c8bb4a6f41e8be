# The stand-in image-filter plug-in the foundation tests build, for the crop editor and the
# document window's filter menu.
add_dependencies(${exe} tintwell_good)
target_compile_definitions(${exe} PRIVATE SW_TINTWELL_GOOD="$<TARGET_FILE:tintwell_good>")
