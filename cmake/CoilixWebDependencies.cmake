# The browser build's third-party code: only the header-only libraries of Debian's packages (fmt in header-only
# mode, glm, nlohmann-json, stb, fast_float), each seen through a folder of its own in the build tree that links
# to its headers, never through all of /usr/include, whose headers are the desktop's C library and not
# emscripten's. Nothing else is needed: no SQLite, libcurl, SDL2, epoxy or dbus (web/ folders stand in for them),
# and no ports, which emscripten would download.
set(COILIX_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)

# An interface target `target` whose include folder holds a link to each of /usr/include/<entry>.
function(coilix_web_headers target package)
  set(folder ${COILIX_WEB_HEADERS}/${package})
  foreach(entry IN LISTS ARGN)
    if(NOT EXISTS /usr/include/${entry})
      message(FATAL_ERROR "The browser build needs /usr/include/${entry} from Debian's ${package}: scripts/setup.sh installs it")
    endif()
    get_filename_component(parent ${folder}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK /usr/include/${entry} ${folder}/${entry} SYMBOLIC)
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${folder})
endfunction()

coilix_web_headers(fmt::fmt libfmt-dev fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
coilix_web_headers(glm::glm libglm-dev glm)
coilix_web_headers(nlohmann_json::nlohmann_json nlohmann-json3-dev nlohmann)
coilix_web_headers(coilix_fast_float libfast-float-dev fast_float)
set(FAST_FLOAT_INCLUDE_DIR ${COILIX_WEB_HEADERS}/libfast-float-dev)
# stb's headers are included by their own names (<stb_truetype.h>), as Debian's pkg-config file has it.
coilix_web_headers(coilix_stb libstb-dev stb/stb_truetype.h stb/stb_image_write.h)
set_property(TARGET coilix_stb PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${COILIX_WEB_HEADERS}/libstb-dev/stb)
# No threads in the page (see engine/BackgroundWork.h); the desktop's Threads::Threads means nothing here.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The browser build compiles every file with emscripten's clang on CI's two cores, and most of its time went to
# reading the same standard and header-only library headers again in each file. Each of its targets reads them
# once, as a precompiled header (the desktop build does not: there a missing include must still fail).
set(COILIX_WEB_PRECOMPILED <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <string> <string_view> <utility> <variant> <vector> <fmt/format.h> <glm/glm.hpp> <nlohmann/json.hpp>)

# Gives every library and program defined under `dir` (and its subfolders) the precompiled header.
function(coilix_web_precompile dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} PRIVATE ${COILIX_WEB_PRECOMPILED})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    coilix_web_precompile(${subdir})
  endforeach()
endfunction()
