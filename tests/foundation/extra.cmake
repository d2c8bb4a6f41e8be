# Stand-in image-filter plug-ins: one that implements the interface and one that
# does not, each built as Tintwell.so in a folder of its own.
foreach(kind good bad)
  add_library(tintwell_${kind} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/tintwell/${kind}.cpp)
  target_include_directories(tintwell_${kind} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(tintwell_${kind} PRIVATE Qt6::Core Qt6::Gui)
  set_target_properties(tintwell_${kind} PROPERTIES
    PREFIX "" OUTPUT_NAME Tintwell
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tintwell-${kind})
  sw_test_needs(${exe} tintwell_${kind})
endforeach()
target_compile_definitions(${exe} PRIVATE
  SW_TINTWELL_GOOD="${CMAKE_CURRENT_BINARY_DIR}/tintwell-good/Tintwell.so"
  SW_TINTWELL_BAD="${CMAKE_CURRENT_BINARY_DIR}/tintwell-bad/Tintwell.so")
