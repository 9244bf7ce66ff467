# Release builds take Debian's hardening flags from dpkg-buildflags (all features on:
# fortified functions, stack protector, read-only relocations, immediate binding), as a
# Debian package of the tool would be built. Other builds keep their own flags, so that
# Debug and the sanitizers see the code as written.

find_program(QUILLORY_DPKG_BUILDFLAGS dpkg-buildflags)
if(QUILLORY_DPKG_BUILDFLAGS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT QUILLORY_SANITIZE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${QUILLORY_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The optimisation and debug levels stay the build type's.
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9s]?|g)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
