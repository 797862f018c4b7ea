# Install rules: the libraries, their headers, the programs, a CMake package
# (find_package(guikit) gives guikit::guikit), a pkg-config module and the
# Debian packages made by cpack: guikit with the programs, guikit-dev with
# what a program of one's own is built with.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(GUIKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/guikit)
set(GUIKIT_DEV_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/guikit-dev)

install(TARGETS guikit_guikit guikit_toolkit guikit_drivers guikit_session guikit_machine guikit_platform
  EXPORT guikitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# A stripped install (cmake --install --strip, and the packages) keeps the
# static libraries' symbols and drops their debugging sections, as Debian's
# own packages of static libraries do. Release builds have none, and their
# objects may be link-time-optimisation ones, which strip cannot read.
foreach(library guikit_guikit guikit_toolkit guikit_drivers guikit_session guikit_machine)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP AND NOT CMAKE_INSTALL_CONFIG_NAME MATCHES \"^(Release|MinSizeRel)$\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${library}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT dev)
endforeach()
# The headers a program is written with: the machine (a program may call
# TheMachine()), the session files (scripts and pictures for its tests), the
# core and the controls, and of the drivers only the settings and the
# headless driver (a test of one's own runs a program on it). The drivers'
# insides (the window, browser and host pieces) are no part of the interface.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/guikit
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
  FILES_MATCHING PATTERN "*.h"
  REGEX "/guikit/drivers$" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/guikit/drivers/headless_driver.h
              ${PROJECT_SOURCE_DIR}/guikit/drivers/settings.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/guikit/drivers COMPONENT dev)
foreach(program windemo buttondemo agenda listdemo memdemo menudemo menus controls)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  endif()
endforeach()
# The replay tool belongs with the CMake package, whose replay test runs it.
install(TARGETS guikit_replay EXPORT guikitTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/GuikitReplayTest.cmake DESTINATION ${GUIKIT_CMAKE_DIR}
  COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${GUIKIT_DEV_DOCDIR} COMPONENT dev)
# Each package's copyright and changelog, as Debian keeps them.
set(GUIKIT_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${GUIKIT_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${GUIKIT_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(guikit_changelog ALL DEPENDS ${GUIKIT_CHANGELOG})
# The manual pages, compressed as Debian keeps them.
set(guikit_man_pages "")
foreach(page windemo buttondemo agenda listdemo memdemo menudemo menus controls guikit-replay)
  set(page_gz ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${page_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/man/${page}.1 > ${page_gz}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/man/${page}.1
    COMMENT "Compressing the manual page of ${page}")
  list(APPEND guikit_man_pages ${page_gz})
  if(page STREQUAL "guikit-replay")
    install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT dev)
  elseif(TARGET ${page})
    install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  endif()
endforeach()
add_custom_target(guikit_man_pages ALL DEPENDS ${guikit_man_pages})
foreach(package_docs IN ITEMS "programs;${CMAKE_INSTALL_DOCDIR}" "dev;${GUIKIT_DEV_DOCDIR}")
  list(GET package_docs 0 component)
  list(GET package_docs 1 docdir)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${docdir} COMPONENT ${component})
  install(FILES ${GUIKIT_CHANGELOG} DESTINATION ${docdir} COMPONENT ${component})
endforeach()

# The CMake package.
if(SDL2_FOUND)
  set(GUIKIT_WITH_SDL2 ON)
else()
  set(GUIKIT_WITH_SDL2 OFF)
endif()
install(EXPORT guikitTargets NAMESPACE guikit:: DESTINATION ${GUIKIT_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/guikitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/guikitConfig.cmake
  INSTALL_DESTINATION ${GUIKIT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/guikitConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/guikitConfig.cmake ${PROJECT_BINARY_DIR}/guikitConfigVersion.cmake
  DESTINATION ${GUIKIT_CMAKE_DIR} COMPONENT dev)

# The pkg-config module. Its paths are relative to the file itself, so the
# tree can be installed under any prefix (cmake --install --prefix).
set(GUIKIT_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH GUIKIT_PC_TO_PREFIX /${GUIKIT_PC_DIR} /)
string(REGEX REPLACE "/$" "" GUIKIT_PC_TO_PREFIX "${GUIKIT_PC_TO_PREFIX}")
# libpng and SDL2 are loaded with dlopen when they are needed.
if(CMAKE_DL_LIBS)
  set(GUIKIT_PC_LIBS_PRIVATE "-l${CMAKE_DL_LIBS}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/guikit.pc.in ${PROJECT_BINARY_DIR}/guikit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/guikit.pc DESTINATION ${GUIKIT_PC_DIR} COMPONENT dev)

# cpack -G DEB: two packages, as Debian splits a library: guikit with the
# programs, guikit-dev with what a program of one's own is built with
# (headers, static libraries, the CMake and pkg-config files, the replay
# tool, the guide). Both stripped. libpng's library is loaded when a picture
# is written and SDL2's when a window opens, so they are named here: nothing
# links to them. Only for guikit itself: an embedding project keeps its own
# package.
if(PROJECT_IS_TOP_LEVEL)
  set(GUIKIT_PACKAGE_CONTACT "guikit maintainers <maintainers@users.noreply.c-seed-3e4b5941.example>"
      CACHE STRING "The Debian packages' maintainer")
  set(CPACK_PACKAGE_NAME guikit)
  set(CPACK_PACKAGE_VENDOR "guikit developers")
  set(CPACK_PACKAGE_CONTACT "${GUIKIT_PACKAGE_CONTACT}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GUI toolkit for an emulated 640x480 16-colour DOS-like screen")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY guikit)
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs dev)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

  # The lowest versions that work: the C library and C++ runtime as
  # dpkg-shlibdeps finds them for these builds (Debian 12's g++ 12), libpng
  # as its shlibs file has it and SDL2 as its symbols file has every function
  # the window driver loads.
  set(guikit_runtime "libpng16-16 (>= 1.6.2-1)")
  if(GUIKIT_WITH_SDL2)
    string(APPEND guikit_runtime ", libsdl2-2.0-0 (>= 2.0.12)")
  endif()

  # cpack writes the summary as the synopsis and these lines, indented, as
  # the extended description.
  set(guikit_about "guikit draws movable windows, buttons, labels, input lines, list boxes, a
menu bar and a message box on an emulated 640x480 16-colour screen, shown
in an SDL2 window or replayed headlessly from scripts.")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME guikit)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "${guikit_about}
.
This package holds its eight demonstration programs.")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6 (>= 2.36), ${guikit_runtime}")

  set(CPACK_DEBIAN_DEV_PACKAGE_NAME guikit-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_DESCRIPTION "${guikit_about}
.
This package holds what a program of one's own is built with: the headers,
the static libraries, the CMake package and pkg-config module, the replay
tool and the programmer's guide.")
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libstdc++-12-dev | libstdc++-dev, ${guikit_runtime}")
  set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "g++ (>= 4:12) | clang (>= 1:14), cmake (>= 3.21) | pkg-config")
  include(CPack)
endif()
