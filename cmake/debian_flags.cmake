# Debian's hardening flags (dpkg-buildflags with every hardening feature on):
# _FORTIFY_SOURCE, the stack protector, format checks, -z relro and -z now,
# with Debian's compiler building position-independent executables anyway.
# They apply to every target, so the tests and benchmarks run the code as the
# package ships it. The build type keeps its own optimisation and debug
# flags, and the build folder stays out of the flags, so ccache still shares
# objects between checkouts. Sanitizer and debug trees go without: fortified
# functions need optimisation, and the sanitizers check more than they do.
option(TESSALY_DEBIAN_FLAGS "Build with Debian's hardening flags from dpkg-buildflags" ON)
if(NOT TESSALY_DEBIAN_FLAGS OR TESSALY_SANITIZE OR TESSALY_TSAN OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags is missing (package dpkg-dev; scripts/install-deps installs it), "
                      "or configure with -DTESSALY_DEBIAN_FLAGS=OFF")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env
                          "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                          "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(kind STREQUAL "LDFLAGS")
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
endforeach()
