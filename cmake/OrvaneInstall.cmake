# Where the package puts things, and the functions that later parts call to add theirs.
#   orvane_install_programs(target...)      a command on the PATH (bin/)
#   orvane_install_translations(file.qm...) translations, to share/orvane/translations
#   orvane_install_python_package(name target file...)  a Python package for Debian's python3: its
#                                           compiled module and files in dist-packages/<name>, in the
#                                           package python3-orvane
#   orvane_install_man_pages(target...)     a manual page for a command, from its --help
# The package's own rules and its fields are in cmake/OrvanePackage.cmake.
include(GNUInstallDirs)

# Two Debian packages from one build, as Debian ships bindings: everything goes into the component
# "programs" (package orvane) but the Python module, which is the component "python" (python3-orvane).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

# The desktop id: desktop entry, metainfo and icons are named after it.
set(ORVANE_APP_ID org.orvane.Orvane)

set(ORVANE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orvane)  # read-only data: table, translations
set(ORVANE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvane)
# Debian's python3 looks in lib/python3/dist-packages, never in a multiarch lib folder.
set(ORVANE_INSTALL_PYTHONDIR lib/python3/dist-packages)
# The build tree's copy of share/orvane, so that programs run from build/ find their data as installed.
set(ORVANE_BUILD_DATADIR ${CMAKE_BINARY_DIR}/share/orvane)

# The front end finds its data relative to its own executable.
file(RELATIVE_PATH ORVANE_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_DATADIR})
file(RELATIVE_PATH ORVANE_DOC_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_DOCDIR})
file(RELATIVE_PATH ORVANE_BUILD_DATA_FROM_APP ${CMAKE_BINARY_DIR}/programs/orvane ${ORVANE_BUILD_DATADIR})

function(orvane_install_programs)
  install(TARGETS ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(orvane_install_translations)
  install(FILES ${ARGN} DESTINATION ${ORVANE_INSTALL_DATADIR}/translations)
endfunction()

function(orvane_install_python_package name target)
  install(TARGETS ${target} LIBRARY DESTINATION ${ORVANE_INSTALL_PYTHONDIR}/${name} COMPONENT python)
  install(FILES ${ARGN} DESTINATION ${ORVANE_INSTALL_PYTHONDIR}/${name} COMPONENT python)
endfunction()

# orvane_install_man_pages(target...): a manual page for each command, made by help2man from the built
# program's --help and --version in English, with the sections of packaging/man/<command>.h2m, gzipped
# and installed to share/man/man1. The front end's target Orvane is the command orvane.
find_program(ORVANE_HELP2MAN help2man)
function(orvane_install_man_pages)
  if(NOT ORVANE_BUILD_EXTRAS)
    return()
  elseif(NOT ORVANE_HELP2MAN)
    message(STATUS "help2man not found: no manual pages in the package")
    return()
  endif()
  foreach(target IN LISTS ARGN)
    string(TOLOWER ${target} command)
    if(target STREQUAL "Orvane-Calc")
      set(command Orvane-Calc)
    endif()
    # A command that is a script of the build tree rather than a target: that file.
    if(TARGET ${target})
      set(program $<TARGET_FILE:${target}>)
    else()
      set(program ${CMAKE_BINARY_DIR}/${target})
    endif()
    set(include ${PROJECT_SOURCE_DIR}/packaging/man/${command}.h2m)
    set(page ${CMAKE_BINARY_DIR}/man/${command}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env ORVANE_LANGUAGE=en LANGUAGE=en LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
              ${ORVANE_HELP2MAN} --no-info --locale=C.UTF-8 --no-discard-stderr --include=${include}
              --output=${page} ${program}
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${include}
      COMMENT "Manual page ${command}.1"
      VERBATIM)
    add_custom_target(man_${command} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endfunction()
