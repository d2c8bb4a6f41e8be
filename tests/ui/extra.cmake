# The stand-in image-filter plug-in the foundation tests build, for the crop editor and the
# document window's filter menu.
sw_test_needs(${exe} tintwell_good)
target_compile_definitions(${exe} PRIVATE SW_TINTWELL_GOOD="$<TARGET_FILE:tintwell_good>")
# The application itself, driven end to end over a private session bus.
sw_test_needs(${exe} sleevewright)
target_compile_definitions(${exe} PRIVATE SW_APP_BINARY="$<TARGET_FILE:sleevewright>")
# Printed PDFs are read back with poppler's tools, as the renderer's own tests do.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
# The documents the document tests build.
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/document)
# The clip-art fixture library the catalogue tests make, and their fixture makers.
sw_test_needs(${exe} sw_clipart_fixture)
target_compile_definitions(${exe} PRIVATE SW_CLIPART_FIXTURE="${CMAKE_CURRENT_BINARY_DIR}/clipart-fixture")
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/catalogues)
# The disc print windows drive the real jobs: the printing tests' scripted
# drive and recording helpers, and the stand-in LightScribe library those tests build.
target_sources(${exe} PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/printing/FakeScsiDrive.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/printing/RecordingObserver.cpp)
target_include_directories(${exe} PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/printing ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/fakelightscribe)
sw_test_needs(${exe} fakelightscribe_full fakelightscribe_nocreate)
target_compile_definitions(${exe} PRIVATE
  SW_FAKE_LIGHTSCRIBE_FULL="$<TARGET_FILE:fakelightscribe_full>"
  SW_FAKE_LIGHTSCRIBE_NOCREATE="$<TARGET_FILE:fakelightscribe_nocreate>")
# The basic shapes, collages and templates the build makes, for the browsers' and the assistant's tests.
sw_test_needs(${exe} sw_shapes sw_collages sw_templates)
target_compile_definitions(${exe} PRIVATE SW_BUILT_LIBRARY="${SW_BUILD_RESOURCES}/BundleLibrary")
# The disc-catalogue sheet reads through the plug-in as built, over stores the
# import tests' fixture writes with sqlite3.
sw_test_needs(${exe} PlatterlyDataExchanger)
find_package(SQLite3 REQUIRED)
target_link_libraries(${exe} PRIVATE SQLite::SQLite3)
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/platterly)
target_compile_definitions(${exe} PRIVATE SW_PLATTERLY_PLUGIN="$<TARGET_FILE:PlatterlyDataExchanger>")
# The window manager's close of a window as the platform hands it over (qpa/qwindowsysteminterface.h).
target_link_libraries(${exe} PRIVATE Qt6::GuiPrivate)
