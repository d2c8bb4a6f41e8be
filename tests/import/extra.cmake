# The disc-catalogue plug-in as built, and stand-ins for it (another interface, a
# root object that does not conform, answers the host must refuse), each built
# as PlatterlyDataExchanger.so in a folder of its own. The fixture stores are
# written with sqlite3.
foreach(kind otheriid nonconforming malformed)
  add_library(platterly_${kind} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/platterly/${kind}.cpp)
  target_include_directories(platterly_${kind} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(platterly_${kind} PRIVATE Qt6::Core)
  set_target_properties(platterly_${kind} PROPERTIES
    PREFIX "" OUTPUT_NAME PlatterlyDataExchanger
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/platterly-${kind})
  sw_test_needs(${exe} platterly_${kind})
endforeach()
sw_test_needs(${exe} PlatterlyDataExchanger)
find_package(SQLite3 REQUIRED)
target_link_libraries(${exe} PRIVATE SQLite::SQLite3)
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/platterly)
target_compile_definitions(${exe} PRIVATE
  SW_PLATTERLY_PLUGIN="$<TARGET_FILE:PlatterlyDataExchanger>"
  SW_PLATTERLY_OTHER_IID="${CMAKE_CURRENT_BINARY_DIR}/platterly-otheriid/PlatterlyDataExchanger.so"
  SW_PLATTERLY_NONCONFORMING="${CMAKE_CURRENT_BINARY_DIR}/platterly-nonconforming/PlatterlyDataExchanger.so"
  SW_PLATTERLY_MALFORMED="${CMAKE_CURRENT_BINARY_DIR}/platterly-malformed/PlatterlyDataExchanger.so")
