# The clip-art library of the five-picture fixture manifest, made by the build's
# own generator; the tests also run the generator themselves.
sw_clipart_library(sw_clipart_fixture
  MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/clipart/manifest.tsv
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/clipart/svg
  OUT ${CMAKE_CURRENT_BINARY_DIR}/clipart-fixture)
sw_test_needs(${exe} sw_clipart_fixture)
target_compile_definitions(${exe} PRIVATE
  SW_CLIPART_FIXTURE="${CMAKE_CURRENT_BINARY_DIR}/clipart-fixture"
  SW_CLIPARTGEN="$<TARGET_FILE:sw_clipartgen>")
