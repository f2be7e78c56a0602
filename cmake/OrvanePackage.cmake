# What the Debian package installs, and its fields (scripts/package.sh builds it).
# A later command or module is added here, in one line, with the functions of OrvaneInstall.cmake,
# and named in the list of files that scripts/check-package.sh expects.

# Commands on the PATH. The front end is installed as "orvane"; the engine lies beside it, where the
# front end looks for it when the working folder holds no engine of its own.
orvane_install_programs(Orvane-Calc orvane-prepare orvane-series)
if(TARGET Orvane)
  install(PROGRAMS $<TARGET_FILE:Orvane> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME orvane)
endif()
if(TARGET orvane-export)
  orvane_install_programs(orvane-export)
endif()

# The Python package orvane for the system's python3, with its own copy of the attenuation table.
if(TARGET _orvane)
  orvane_install_python_package(orvane _orvane ${PROJECT_SOURCE_DIR}/python/orvane/__init__.py
                                ${PROJECT_SOURCE_DIR}/data/MUs-OV.dat)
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

# The manual, where the table comes from, and how far the model can be trusted.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/validation.md
        DESTINATION ${ORVANE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/README.md DESTINATION ${ORVANE_INSTALL_DOCDIR} RENAME data-README.md)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${ORVANE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "The Orvane developers")
set(CPACK_PACKAGE_CONTACT "The Orvane developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Orvane developers")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orvane_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dose and beam quality across the field of a diagnostic X-ray tube")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvane computes the tungsten spectrum on the beam axis of a diagnostic X-ray tube
with the semi-empirical model of Tucker, Barnes and Chakraborty (Med. Phys. 18,
1991), for a tube voltage of 40 to 148 kV, a target angle and aluminium and copper
filtration. Over a 30 x 30 cm field at 100 cm it computes relative photon fluence,
energy fluence, air kerma and the aluminium half-value layer, showing how the
anode heel effect changes dose and beam quality from the cathode side to the
anode side.
.
The package holds the desktop program (orvane), the calculation engine
(Orvane-Calc), the command-line tools orvane-prepare and orvane-export for
scripted series, CSV and PDF export, the attenuation table, and the Python module
orvane, which gives the field to scripts as NumPy arrays.")
# Libraries are found by dpkg-shlibdeps; what it cannot see is named here: the Qt platform plugins,
# the Japanese face of the forms, the serif face metric-compatible with their layout font, and the
# console in which the engine runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk, fonts-liberation, xterm | x-terminal-emulator")
# The Python module is built for this Python 3 and hands its results to NumPy.
if(TARGET _orvane)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "python3 (>= ${ORVANE_PYTHON_VERSION}), python3 (<< ${ORVANE_PYTHON_NEXT_VERSION}), python3-numpy")
endif()
include(CPack)
