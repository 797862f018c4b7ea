# The web build: the eight programs compiled by emscripten into a page each,
# with the canvas driver as the default, and a second link of each for node
# with the headless driver, for the tests. Configured with emcmake; libpng,
# SDL2 and the unit tests are left out, and the font compiler runs on the
# host (GUIKIT_HOST_FONTC, or built here with the host's C++ compiler).

set(GUIKIT_HOST_FONTC "" CACHE FILEPATH "fontc built for the host; empty to build it here")
set(web_out ${PROJECT_BINARY_DIR}/web)
set(node_out ${PROJECT_BINARY_DIR}/node)
set(web_src ${PROJECT_SOURCE_DIR}/web)

# The font compiler, for the host.
if(GUIKIT_HOST_FONTC)
  set(fontc ${GUIKIT_HOST_FONTC})
  set(fontc_depends ${GUIKIT_HOST_FONTC})
else()
  find_program(GUIKIT_HOST_CXX NAMES g++ c++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(fontc ${PROJECT_BINARY_DIR}/host/fontc)
  add_custom_command(
    OUTPUT ${fontc}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
    COMMAND ${GUIKIT_HOST_CXX} -std=c++20 -O2 ${GUIKIT_WARNING_FLAGS}
            ${PROJECT_SOURCE_DIR}/tools/fontc.cpp -o ${fontc}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/fontc.cpp
    COMMENT "Building the font compiler for the host")
  set(fontc_depends ${fontc})
endif()
set(font_src ${PROJECT_SOURCE_DIR}/guikit/machine/font437.txt)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/font_data.cpp
  COMMAND ${fontc} ${font_src} ${PROJECT_BINARY_DIR}/font_data.cpp
  DEPENDS ${fontc_depends} ${font_src}
  COMMENT "Compiling the 8x8 font")

# Debian's emscripten runs its JavaScript tools with node, which finds their
# modules only through NODE_PATH; the link steps get it whatever the caller's
# environment.
set(GUIKIT_NODE_PATH /usr/share/nodejs CACHE PATH "Where emscripten's node modules live")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=${GUIKIT_NODE_PATH}")

# C++ exceptions end a program (ProgramExit); asyncify lets the idle step and
# Delay wait for the page's events without a thread.
set(web_flags -fexceptions)
set(GUIKIT_WEB_OPT -O2 CACHE STRING "Optimisation of the web build")
add_compile_options(${web_flags} ${GUIKIT_WEB_OPT})

# The toolkit's sources, less what needs the host's libraries: the window
# driver (SDL2; no_sdl_driver.cpp stands in for it) and the libpng shot
# writer, which the wasm build replaces. The window driver's files lie in
# drivers/sdl/, which the glob does not reach; the filter keeps them out even
# so.
file(GLOB platform_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/guikit/machine/*.cpp
     ${PROJECT_SOURCE_DIR}/guikit/session/*.cpp ${PROJECT_SOURCE_DIR}/guikit/drivers/*.cpp)
list(FILTER platform_sources EXCLUDE REGEX "/guikit/drivers/sdl/|/png\\.cpp$")
file(GLOB core_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/guikit/core/*.cpp)
list(FILTER core_sources EXCLUDE REGEX "/program\\.cpp$")
file(GLOB control_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/guikit/controls/*.cpp)

# The same names as the native build's; machine, session and drivers are one
# library here, guikit::platform.
add_library(guikit_platform STATIC ${platform_sources} ${PROJECT_BINARY_DIR}/font_data.cpp)
target_include_directories(guikit_platform PUBLIC ${PROJECT_SOURCE_DIR})
add_library(guikit::platform ALIAS guikit_platform)
add_library(guikit_toolkit STATIC ${core_sources} ${control_sources})
target_link_libraries(guikit_toolkit PUBLIC guikit::platform)
set_target_properties(guikit_toolkit PROPERTIES OUTPUT_NAME guikit)
add_library(guikit::toolkit ALIAS guikit_toolkit)
add_library(guikit_guikit STATIC ${PROJECT_SOURCE_DIR}/guikit/core/program.cpp)
target_link_libraries(guikit_guikit PUBLIC guikit::toolkit)
set_target_properties(guikit_guikit PROPERTIES OUTPUT_NAME guikit_main)
add_library(guikit::guikit ALIAS guikit_guikit)
guikit_set_warnings(guikit_platform guikit_toolkit guikit_guikit)

# Imports that wait for the page; asyncify unwinds the stack around them.
set(async_imports "['guikit_page_wait','guikit_page_read_line','emscripten_sleep']")
# Functions that are never on the stack while the program waits, which
# asyncify would otherwise instrument, since it cannot tell where a virtual
# call, a std::function or an exception's invoke leads: instrumented, they
# took a third of the wasm. A program waits only in the drivers' Idle and
# Delay and the console's ReadLine, reached from the event loops (Execute,
# HandleEvent, WaitTurn, Delay, the press trackers) and the start-up; nothing
# below calls those. Each pattern names a leaf: the C++ library and the
# run-time's own, the scripts, recorder, PNG writer and settings, the heap,
# the framebuffer and text, and the controls' drawing and layout, which only
# paint. Every pattern matches in every program (asyncify warns of one that
# does not). A function here that came to wait would break the page's waits
# (the browser tests show it): it must leave the list.
set(never_waits
    "operator new*"
    "std::__2::basic_string*"
    "std::__2::to_string*"
    "std::__2::vector*"
    "void std::__2::vector*"
    "std::__2::__vector_base*"
    "std::__2::deque*"
    "std::__2::__split_buffer*"
    "std::__2::__tree*"
    "void std::__2::__tree*"
    "std::__2::pair*"
    "std::__2::allocator_traits*"
    "std::__2::enable_if*"
    "std::__2::__throw_*"
    "std::__2::__libcpp_refstring*"
    "std::logic_error*"
    "std::length_error*"
    "std::out_of_range*"
    "std::terminate*"
    "__cxxabiv1::*"
    "__dynamic_cast"
    "__cxa_can_catch"
    "__cxa_is_pointer_type"
    "fwrite"
    "__fwritex"
    "fflush"
    "__uflow"
    "do_getc"
    "__stdio_exit"
    "OnEndingSignal"
    "guikit::platform::ParseScript*"
    "guikit::platform::ReadScriptFile*"
    "guikit::platform::(anonymous namespace)::LineParser::*"
    "guikit::platform::(anonymous namespace)::Quoted*"
    "guikit::platform::ReadSettings*"
    "guikit::platform::WritePng*"
    "guikit::platform::(anonymous namespace)::PutChunk*"
    "guikit::platform::(anonymous namespace)::PutU32*"
    "guikit::platform::Recorder::*"
    "guikit::platform::MakeRecorder*"
    "guikit::platform::KeyLine*"
    "guikit::platform::(anonymous namespace)::NamedKeyFor*"
    "guikit::platform::TypedText*"
    "guikit::platform::ShownText*"
    "guikit::platform::DecodeUtf8*"
    "guikit::platform::Cp437ToUtf8*"
    "guikit::platform::Heap::*"
    "guikit::platform::Framebuffer::*"
    "guikit::platform::Report*"
    "guikit::platform::detail::NoMachine*"
    "guikit::platform::HeadlessDriver::*"
    "guikit::platform::MakeDriver*"
    "guikit::platform::HostInput::*"
    "guikit::platform::Timers::*"
    "guikit::platform::Machine::Machine*"
    "guikit::platform::PageConsoleWriteLine*"
    "guikit::platform::(anonymous namespace)::CanvasDriver::TakePageInput*"
    "guikit::platform::(anonymous namespace)::CanvasDriver::OpenScreen*"
    "guikit::GetMem*"
    "guikit::FreeMem*"
    "guikit::(anonymous namespace)::ReportSize*"
    "guikit::(anonymous namespace)::OutGlyphClipped*"
    "guikit::OutTextClipped*"
    "guikit::OutTextXY*"
    "guikit::SaveUnder::*"
    "guikit::*::Draw*"
    "guikit::*::Layout*"
    "guikit::*::SetWidth*")
# One name a line, as emcc reads a list from a file.
list(JOIN never_waits "\n" never_waits_text)
set(never_waits_file ${PROJECT_BINARY_DIR}/asyncify_never_waits.txt)
file(CONFIGURE OUTPUT ${never_waits_file} CONTENT "${never_waits_text}\n" @ONLY)
set(common_link
    ${web_flags} ${GUIKIT_WEB_OPT} -sASYNCIFY -sASYNCIFY_IMPORTS=${async_imports}
    -sASYNCIFY_REMOVE=@${never_waits_file} -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    "SHELL:--js-library ${web_src}/guikit_library.js" "SHELL:--pre-js ${web_src}/main_exit.js")
set(web_link ${common_link} -sENVIRONMENT=web "SHELL:--pre-js ${web_src}/page_settings.js"
    -sEXPORTED_RUNTIME_METHODS=['FS'])
set(node_link ${common_link} -sENVIRONMENT=node -sNODERAWFS=1 "SHELL:--pre-js ${web_src}/node_settings.js")
set(link_depends "${never_waits_file};${web_src}/guikit_library.js;${web_src}/main_exit.js;${web_src}/page_settings.js;${web_src}/node_settings.js")

# Each program: <name>.js and .wasm for the page, <name>.html around them;
# node/<name>.js for the tests.
file(GLOB program_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/programs/*)
set(programs "")
foreach(dir ${program_dirs})
  get_filename_component(name ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR NOT EXISTS ${dir}/${name}.cpp)
    continue()
  endif()
  list(APPEND programs ${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)

  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE guikit::guikit)
  guikit_set_warnings(${name})
  target_link_options(${name} PRIVATE ${web_link})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX .js
                                           LINK_DEPENDS "${link_depends}")

  add_executable(${name}_node ${sources})
  target_link_libraries(${name}_node PRIVATE guikit::guikit)
  guikit_set_warnings(${name}_node)
  target_link_options(${name}_node PRIVATE ${node_link})
  set_target_properties(${name}_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${node_out} SUFFIX .js
                                                OUTPUT_NAME ${name} LINK_DEPENDS "${link_depends}")

  set(PROGRAM ${name})
  configure_file(${web_src}/program.html.in ${web_out}/${name}.html @ONLY)
endforeach()

# The index page lists the programs with their pictures; the page's own
# script and style sheet sit beside it.
set(index_items "")
foreach(name ${programs})
  string(APPEND index_items
         "      <li><a href=\"${name}.html\"><img src=\"pictures/${name}.png\" alt=\"${name}\" width=\"320\" height=\"240\"><span>${name}</span></a></li>\n")
endforeach()
configure_file(${web_src}/index.html.in ${web_out}/index.html @ONLY)
foreach(file dom_input.js page.js page.css)
  configure_file(${web_src}/${file} ${web_out}/${file} COPYONLY)
endforeach()
foreach(name ${programs})
  configure_file(${PROJECT_SOURCE_DIR}/docs/pictures/${name}.png ${web_out}/pictures/${name}.png
                 COPYONLY)
endforeach()
