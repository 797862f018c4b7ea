# Install rules: the libraries, their headers, the programs, a CMake package
# (find_package(guikit) gives guikit::guikit), a pkg-config module and a
# Debian package made by cpack.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(GUIKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/guikit)

install(TARGETS guikit_guikit guikit_toolkit guikit_drivers guikit_session guikit_machine guikit_platform
  EXPORT guikitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The window driver's own pieces (drivers/sdl/) are no part of the interface
# and need SDL2's headers: they stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/guikit
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h"
  REGEX "/guikit/drivers/sdl$" EXCLUDE)
foreach(program windemo buttondemo agenda listdemo memdemo menudemo menus)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(TARGETS guikit_replay EXPORT guikitTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/GuikitReplayTest.cmake DESTINATION ${GUIKIT_CMAKE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The CMake package.
if(SDL2_FOUND)
  set(GUIKIT_WITH_SDL2 ON)
else()
  set(GUIKIT_WITH_SDL2 OFF)
endif()
install(EXPORT guikitTargets NAMESPACE guikit:: DESTINATION ${GUIKIT_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/guikitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/guikitConfig.cmake
  INSTALL_DESTINATION ${GUIKIT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/guikitConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/guikitConfig.cmake ${PROJECT_BINARY_DIR}/guikitConfigVersion.cmake
  DESTINATION ${GUIKIT_CMAKE_DIR})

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
install(FILES ${PROJECT_BINARY_DIR}/guikit.pc DESTINATION ${GUIKIT_PC_DIR})

# cpack -G DEB: one package with the programs and what a program of one's own
# is built with (headers, libraries, the CMake and pkg-config files). libpng's
# library is loaded when a picture is written and SDL2's when a window opens.
# Only for guikit itself: an embedding project keeps its own package.
if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_PACKAGE_NAME guikit)
  set(CPACK_PACKAGE_VENDOR "guikit developers")
  set(CPACK_PACKAGE_CONTACT "guikit developers <guikit@localhost>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_PACKAGE_DESCRIPTION
    "Movable windows, buttons, labels, input lines, list boxes, a menu bar and a message box, drawn on an emulated 640x480 16-colour screen shown in an SDL2 window or replayed headlessly from scripts. With seven demonstration programs.")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY guikit)
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
  # Written out rather than found by dpkg-shlibdeps, which a machine without
  # dpkg-dev lacks: the shared libraries the programs and a program of one's
  # own use.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libpng16-16")
  if(GUIKIT_WITH_SDL2)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0")
  endif()
  include(CPack)
endif()
