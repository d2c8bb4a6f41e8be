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
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${links} ${A_LIBS})
  set_property(GLOBAL PROPERTY SW_LINKS_${name} ${name})
  set_property(GLOBAL PROPERTY SW_TOP_LIBRARY ${name})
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
