# guikit_add_replay_test(NAME name PROGRAM target-or-path SCRIPT file)
#
# A test that replays a recorded session (a script written with
# GUIKIT_RECORD) headlessly with the program and compares every shot, and
# the final screen, with the pictures recorded beside the script. A picture
# that differs is reported with the number of differing pixels, the box
# around them and the first of them, and the replay's picture is kept in the
# build tree, in the test's work folder "<NAME>.replay", as
# "<name>.actual.png", until the test passes again. The failure prints the
# one command that takes the replay's pictures as the expected ones
# (guikit-replay --accept PROGRAM SCRIPT WORK_DIR).
function(guikit_add_replay_test)
  cmake_parse_arguments(arg "" "NAME;PROGRAM;SCRIPT" "" ${ARGN})
  if(NOT arg_NAME OR NOT arg_PROGRAM OR NOT arg_SCRIPT)
    message(FATAL_ERROR "guikit_add_replay_test needs NAME, PROGRAM and SCRIPT")
  endif()
  get_filename_component(script "${arg_SCRIPT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(TARGET "${arg_PROGRAM}")
    set(program "$<TARGET_FILE:${arg_PROGRAM}>")
  else()
    set(program "${arg_PROGRAM}")
  endif()
  add_test(NAME "${arg_NAME}"
           COMMAND "$<TARGET_FILE:guikit::replay>" "${program}" "${script}"
                   "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.replay")
endfunction()
