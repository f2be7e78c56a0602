# What the Debian package installs, and its fields (scripts/package.sh builds it).
# A later command or module is added here, in one line, with the functions of OrvaneInstall.cmake,
# and named in the list of files that scripts/check-package.sh expects.

# Commands on the PATH. The front end is installed as "orvane"; the engine lies beside it, where the
# front end looks for it when the working folder holds no engine of its own.
orvane_install_programs(Orvane-Calc orvane-prepare orvane-series orvane-fit)
if(TARGET Orvane)
  install(PROGRAMS $<TARGET_FILE:Orvane> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME orvane)
endif()
if(TARGET orvane-export)
  orvane_install_programs(orvane-export)
endif()

# The Python package orvane for the system's python3 (package python3-orvane); it reads the attenuation
# table that the package orvane installs in share/orvane.
if(TARGET _orvane)
  orvane_install_python_package(orvane _orvane ${PROJECT_SOURCE_DIR}/python/orvane/__init__.py
                                ${PROJECT_SOURCE_DIR}/python/orvane/_orvane.pyi
                                ${PROJECT_SOURCE_DIR}/python/orvane/py.typed)
endif()

# Read-only data: the attenuation table that the front end copies into a new working folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/MUs-OV.dat DESTINATION ${ORVANE_INSTALL_DATADIR}
        PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
# The peer's typical tube outputs, offered where no output has been measured.
install(FILES ${PROJECT_SOURCE_DIR}/data/peer-spekpy-2.5.3-output.tsv DESTINATION ${ORVANE_INSTALL_DATADIR}
        PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)

# The desktop: entry, AppStream metainfo, icons drawn from the window icon.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORVANE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
if(TARGET orvane_icons)
  foreach(size 48 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${ORVANE_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# The manual as it lies in the sources, so that its links work where it is installed: README.md at the top,
# the pages and their pictures (PNG and SVG) in docs/, the data files they link to in data/; the Debian copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ORVANE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${ORVANE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${ORVANE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.svg")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${ORVANE_INSTALL_DOCDIR}/data
        FILES_MATCHING PATTERN "README.md" PATTERN "*.tsv")

# The page (scripts/web.sh build assembles it in build/web) and orvane-web, which serves it.
configure_file(${PROJECT_SOURCE_DIR}/web/orvane-web ${CMAKE_BINARY_DIR}/orvane-web @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/orvane-web DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/web/ DESTINATION ${ORVANE_INSTALL_DATADIR}/web OPTIONAL)

# A manual page for every command, from its --help in English (help2man).
orvane_install_man_pages(Orvane-Calc orvane-prepare orvane-series orvane-fit orvane-web)
foreach(target Orvane orvane-export)
  if(TARGET ${target})
    orvane_install_man_pages(${target})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "The Orvane developers")
set(CPACK_PACKAGE_CONTACT "The Orvane developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Orvane developers")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME orvane)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
    "dose and beam quality across the field of a diagnostic X-ray tube
Orvane computes the tungsten spectrum on the beam axis of a diagnostic X-ray tube
with the semi-empirical model of Tucker, Barnes and Chakraborty (Med. Phys. 18,
1991), for a tube voltage of 40 to 148 kV, a target angle and aluminium and copper
filtration. Over a 30 x 30 cm field at 100 cm it computes relative photon fluence,
energy fluence, air kerma and the aluminium half-value layer, showing how the
anode heel effect changes dose and beam quality from the cathode side to the
anode side.
.
The package holds the desktop program (orvane), the calculation engine
(Orvane-Calc), the command-line tools orvane-prepare (the engine's inputs),
orvane-export (CSV and PDF export) and orvane-series (beam quality and air kerma
per mAs over a series of voltages) and orvane-fit (the tube fitted to quality-control
measurements), the attenuation table, and the manual with a page for each command. The Python module is in the package python3-orvane.")
# Libraries are found by dpkg-shlibdeps; what it cannot see is named here: the Qt platform plugins,
# the Japanese face of the forms, the serif face metric-compatible with their layout font, and the
# console in which the engine runs.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-noto-cjk, fonts-liberation, xterm | x-terminal-emulator")

# The Python module, built for this Python 3, hands its results to NumPy and reads the table of orvane.
if(TARGET _orvane)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-orvane)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
      "Orvane's X-ray field and spectra for Python as NumPy arrays
The module orvane gives Python scripts the field of Orvane's calculation engine
(relative photon fluence, energy fluence, air kerma and aluminium half-value
layer over a 30 x 30 cm field of a diagnostic X-ray tube), its beam-axis
spectra, and the results of a working folder, as NumPy arrays.")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "orvane (= ${PROJECT_VERSION}), python3 (>= ${ORVANE_PYTHON_VERSION}), python3 (<< ${ORVANE_PYTHON_NEXT_VERSION}), python3-numpy")
endif()
include(CPack)
