# A layer library is made from the .cpp (and .ui) files of its folders, so
# adding a class needs no edit here. A layer whose folders hold no code yet is
# not created; whoever names it links what it would have linked instead
# (sw_links_of). Layer folders leave out their ui/ subfolders, which build into
# the UI library (UI_OF names the folders whose ui/ it takes).
#
#   sw_library(name DIRS folder... [UI_OF folder...] [DEPS layer...] [LIBS outside...])
#
# DEPS are the layers directly below; LIBS outside libraries. A created layer
# also gets the alias sw::<name without "sw_">.
function(sw_library name)
  cmake_parse_arguments(A "" "" "DIRS;UI_OF;DEPS;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS A_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.ui)
    if(NOT A_UI_OF)
      list(FILTER found EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/(.*/)?ui/")
    endif()
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS A_UI_OF)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/ui/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/ui/*.ui)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")

  set(links "")
  foreach(dep IN LISTS A_DEPS)
    sw_links_of(${dep} resolved)
    list(APPEND links ${resolved})
  endforeach()
  list(REMOVE_DUPLICATES links)

  if(NOT sources)
    set_property(GLOBAL PROPERTY SW_LINKS_${name} ${links})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  string(REGEX REPLACE "^sw_" "" short ${name})
  add_library(sw::${short} ALIAS ${name})
  sw_refresh_autogen(${name})
  if(Qt6::Widgets IN_LIST A_LIBS)
    sw_precompile(${name} WIDGETS)
  else()
    sw_precompile(${name} CORE)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${links} ${A_LIBS})
  set_property(GLOBAL PROPERTY SW_LINKS_${name} ${name})
  set_property(GLOBAL PROPERTY SW_TOP_LIBRARY ${name})
endfunction()

# A module of ours that a program loads at run time (platform/Module.h): built into
# <build>/lib, installed in lib/sleevewright, and built before the target FOR that
# needs it (the picture helper for a reader module).
#
#   sw_module(name FOR target SOURCES file... [LIBS outside...] [DEFINES definition...])
function(sw_module name)
  cmake_parse_arguments(A "" "FOR" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${A_DEFINES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_dependencies(${A_FOR} ${name})
  install(TARGETS ${name} LIBRARY DESTINATION lib/sleevewright)
endfunction()

# What linking a layer means: the layer itself, or for an absent one the layers it would link.
function(sw_links_of layer out)
  get_property(links GLOBAL PROPERTY SW_LINKS_${layer})
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# With globbed sources, AUTOMOC's dependency file does not know a newly added
# file, so a reconfigure (which a changed glob triggers) makes it scan again.
function(sw_refresh_autogen target)
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

# Most of a unit's compile time went to parsing the same Qt and standard headers
# (80-90 % of a library unit, measured with -ftime-report), so each target
# precompiles the ones its folders use most. Only outside headers go in: a
# missing include of one of our own headers still fails. KIND is CORE (QtCore,
# QtGui), WIDGETS (adds QtWidgets) or TEST (adds QtTest).
# Clang reads a precompiled header lazily; GCC maps all of it (150-200 MB) and
# writes into it, and on many jobs the copy-on-write faults cost more than the
# parsing saved (sw_kernel with 8 jobs: 331 CPU-s against 213 without), so GCC
# builds parse as before.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(SW_PCH "Precompile the common Qt and standard headers" ${pch_default})
set(SW_PCH_CORE
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QPointer>
  <QSet> <QString> <QStringList> <QVariant>
  <QColor> <QImage> <QPainter> <QPainterPath> <QRectF> <QTransform>)
set(SW_PCH_WIDGETS ${SW_PCH_CORE}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLayout> <QLineEdit>
  <QMenu> <QMimeData> <QMouseEvent> <QPushButton> <QScrollArea> <QTimer> <QWidget>)
set(SW_PCH_TEST ${SW_PCH_WIDGETS} <QSignalSpy> <QTemporaryDir> <QTest>)
function(sw_precompile target kind)
  if(NOT SW_PCH)
    return()
  endif()
  set(headers "")
  foreach(header IN LISTS SW_PCH_${kind})
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  # What ccache hashes for the header in place of its bytes (CCACHE_PCH_EXTSUM).
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.pch.sum
    "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} Qt ${Qt6_VERSION} ${target}: ${SW_PCH_${kind}}\n")
endfunction()
