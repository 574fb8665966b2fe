# Layer rules of the module.
#
# A logic library (record sets, controllers, devices, clients) is declared with
# zepra_logic_library(); it may link Qt Core, Sql, Network and SerialPort but
# never Qt Widgets.  A form library is declared with zepra_form_library() and
# is the only kind that may link Widgets.  zepra_add_layer_check() adds a build
# step that scans every logic library's sources for widget headers and fails
# the build when it finds one.

set_property(GLOBAL PROPERTY ZEPRA_LOGIC_LIBRARIES "")

function(zepra_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY ZEPRA_LOGIC_LIBRARIES ${name})
endfunction()

function(zepra_form_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets)
endfunction()

function(zepra_add_layer_check)
  get_property(libs GLOBAL PROPERTY ZEPRA_LOGIC_LIBRARIES)
  set(files "")
  foreach(lib IN LISTS libs)
    get_target_property(srcs ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(links ${lib} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "Widgets|PrintSupport|_forms$")
        message(FATAL_ERROR "Logic library ${lib} links ${link}; only form libraries may link widgets")
      endif()
    endforeach()
    foreach(src IN LISTS srcs)
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      list(APPEND files ${src})
    endforeach()
  endforeach()
  string(REPLACE ";" "\n" file_list "${files}")
  file(WRITE ${CMAKE_BINARY_DIR}/logic_sources.txt "${file_list}\n")
  add_custom_target(check_layers ALL
    COMMAND ${CMAKE_COMMAND} -DLIST=${CMAKE_BINARY_DIR}/logic_sources.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoWidgets.cmake
    COMMENT "Checking that logic layers include no widget header"
    VERBATIM)
endfunction()

# Compiles a text file into a target as a function `const char *name()`.
function(zepra_embed_text target name input)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
