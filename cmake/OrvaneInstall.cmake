# Where the package puts things, and the functions that later parts call to add theirs.
#   orvane_install_programs(target...)      a command on the PATH (bin/)
#   orvane_install_translations(file.qm...) translations, to share/orvane/translations
#   orvane_install_python_package(name target file...)  a Python package for Debian's python3: its
#                                           compiled module and files in dist-packages/<name>
# The package's own rules and its fields are in cmake/OrvanePackage.cmake.
include(GNUInstallDirs)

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
file(RELATIVE_PATH ORVANE_BUILD_DATA_FROM_APP ${CMAKE_BINARY_DIR}/frontend/app ${ORVANE_BUILD_DATADIR})

function(orvane_install_programs)
  install(TARGETS ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(orvane_install_translations)
  install(FILES ${ARGN} DESTINATION ${ORVANE_INSTALL_DATADIR}/translations)
endfunction()

function(orvane_install_python_package name target)
  install(TARGETS ${target} LIBRARY DESTINATION ${ORVANE_INSTALL_PYTHONDIR}/${name})
  install(FILES ${ARGN} DESTINATION ${ORVANE_INSTALL_PYTHONDIR}/${name})
endfunction()
