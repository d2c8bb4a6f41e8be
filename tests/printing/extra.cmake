# The stand-in LightScribe host library in three builds, each named
# liblightscribe.so in a folder of its own: complete, without PrintDisc, and
# without DiscPrintMgr_Create. Its sources live in tests/fixtures, out of reach
# of this folder's test glob.
set(fake_ls_variants "full;noprint;nocreate")
set(fake_ls_defines_full "")
set(fake_ls_defines_noprint "FAKE_LS_NO_PRINTDISC")
set(fake_ls_defines_nocreate "FAKE_LS_NO_CREATE")
foreach(variant IN LISTS fake_ls_variants)
  add_library(fakelightscribe_${variant} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/fakelightscribe/FakeLightScribe.cpp)
  target_include_directories(fakelightscribe_${variant} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(fakelightscribe_${variant} PRIVATE ${fake_ls_defines_${variant}})
  set_target_properties(fakelightscribe_${variant} PROPERTIES
    PREFIX "" OUTPUT_NAME liblightscribe CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fakelightscribe-${variant})
  sw_test_needs(${exe} fakelightscribe_${variant})
endforeach()
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/fakelightscribe)
target_compile_definitions(${exe} PRIVATE
  SW_FAKE_LIGHTSCRIBE_FULL="${CMAKE_CURRENT_BINARY_DIR}/fakelightscribe-full/liblightscribe.so"
  SW_FAKE_LIGHTSCRIBE_NOPRINT="${CMAKE_CURRENT_BINARY_DIR}/fakelightscribe-noprint/liblightscribe.so"
  SW_FAKE_LIGHTSCRIBE_NOCREATE="${CMAKE_CURRENT_BINARY_DIR}/fakelightscribe-nocreate/liblightscribe.so")
