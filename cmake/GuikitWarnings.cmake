# The warnings guikit's own code is built with. They are PRIVATE options of
# each of our targets, never usage requirements, so a project that embeds or
# installs guikit keeps its own warnings; -Werror only with
# GUIKIT_WARNINGS_AS_ERRORS. Third-party headers (GoogleTest, benchmark,
# SDL2, libpng) are included as system headers and so stay quiet.
set(GUIKIT_WARNING_FLAGS -Wall -Wextra -Wshadow -Wold-style-cast -Woverloaded-virtual
    -Wnon-virtual-dtor)
if(GUIKIT_WARNINGS_AS_ERRORS)
  list(APPEND GUIKIT_WARNING_FLAGS -Werror)
endif()

function(guikit_set_warnings)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE ${GUIKIT_WARNING_FLAGS})
    set_property(TARGET ${target} PROPERTY GUIKIT_WARNINGS ON)
  endforeach()
endfunction()

# Fails the configuration when a target compiled from guikit's own tree was
# left without guikit_set_warnings, so that a new target cannot slip by.
function(guikit_check_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(warned ${target} GUIKIT_WARNINGS)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT warned)
      message(FATAL_ERROR "${target} (in ${directory}) is built without guikit_set_warnings")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    guikit_check_warnings(${subdirectory})
  endforeach()
endfunction()
