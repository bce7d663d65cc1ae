# make package: a Debian package built with CPack (cpack -G DEB in a build configured with
# the prefix /usr, see the Makefile). Depends comes from the programs' shared libraries
# (dpkg-shlibdeps); the manual page and the Debian changelog are compressed as Debian wants
# them, and the copyright file is packaging/copyright.
set(TAVROLIN_MAINTAINER "The Tavrolin developers <tavrolin@users.noreply.invalid>"
    CACHE STRING "The package's maintainer, Name <address>")

# The manual page and the changelog, compressed with gzip -9n (no name, no time stamp, so
# the package is the same from one build to the next).
find_program(GZIP_EXECUTABLE gzip)
string(TIMESTAMP TAVROLIN_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP TAVROLIN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/tavrolin.1.gz ${CMAKE_BINARY_DIR}/packaging/cometels2dat.1.gz
         ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/man/tavrolin.1 >
          ${CMAKE_BINARY_DIR}/packaging/tavrolin.1.gz
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/man/cometels2dat.1 >
          ${CMAKE_BINARY_DIR}/packaging/cometels2dat.1.gz
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog >
          ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/man/tavrolin.1 ${CMAKE_SOURCE_DIR}/man/cometels2dat.1
          ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(tavrolin_compressed_docs ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/packaging/tavrolin.1.gz
                          ${CMAKE_BINARY_DIR}/packaging/cometels2dat.1.gz
                          ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TAVROLIN_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "comet ephemerides and finder charts for visual observers")
# The long description; CPack indents its lines under the summary.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tavrolin computes comet positions, distances, magnitudes and atlas charts\n"
       "for observers at the eyepiece: the classic report of every comet of an\n"
       "element file over a range of dates, and commands that answer one question\n"
       "each: the comets up tonight from a site, one comet's ephemeris, a finder\n"
       "chart of its track among the stars, new elements carried to another epoch\n"
       "with the planets' pull, and the Minor Planet Center's elements imported.\n"
       "It works offline, with its star, deep-sky and planetary data shipped.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
