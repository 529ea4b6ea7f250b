# A layer's headers are reached as "folder/file.h". Each layer library gets an
# include directory of its own that holds only its folder (a link to it), and
# passes it on to the layers above through target_link_libraries. A layer
# therefore cannot even find the headers of a layer above it.
set(TESSALY_LAYER_INCLUDES ${CMAKE_BINARY_DIR}/layer-includes)

# tessaly_layer(TARGET FOLDER [STATIC|INTERFACE] [GLOB pattern...] DEPENDS lib...)
# FOLDER is relative to the source root. With HEADERS_ONLY_HERE the link
# covers the folder's own files but none of its subfolders (which are layers
# of their own).
function(tessaly_layer target folder)
  cmake_parse_arguments(L "INTERFACE;HEADERS_ONLY_HERE" "" "DEPENDS;SOURCES" ${ARGN})
  set(stage ${TESSALY_LAYER_INCLUDES}/${target})
  file(MAKE_DIRECTORY ${stage})
  get_filename_component(parent ${stage}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(L_HEADERS_ONLY_HERE)
    file(MAKE_DIRECTORY ${stage}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${stage}/${folder}/${name} SYMBOLIC)
    endforeach()
  elseif(NOT EXISTS ${stage}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${stage}/${folder} SYMBOLIC)
  endif()

  # The graph the layer check (tests/unit/layers) reads: CMake's DEPENDS are
  # its only copy.
  set_property(GLOBAL APPEND PROPERTY TESSALY_LAYERS ${target})
  set_property(GLOBAL PROPERTY TESSALY_LAYER_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY TESSALY_LAYER_DEPENDS_${target} ${L_DEPENDS})
  set_property(GLOBAL PROPERTY TESSALY_LAYER_OWN_FILES_ONLY_${target} ${L_HEADERS_ONLY_HERE})

  if(L_INTERFACE)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${stage})
    target_link_libraries(${target} INTERFACE ${L_DEPENDS})
  else()
    if(NOT L_SOURCES)
      file(GLOB L_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    endif()
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC ${stage})
    target_link_libraries(${target} PUBLIC ${L_DEPENDS})
  endif()
endfunction()
