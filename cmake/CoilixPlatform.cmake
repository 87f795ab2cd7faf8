# The platform a build is for: "desktop" (Linux: SDL2, OpenGL 3.3 through libepoxy, SQLite, libcurl, dbus) or
# "web" (WebAssembly from emscripten's toolchain: WebGL2, browser storage, fetch).
#
# What differs between the two sits behind one small interface per thing, with one implementation per
# platform in a file named for it, and this picks the set: in each layer, the desktop's implementations are
# the files it names (or sit in its desktop/ folder), the browser's sit in its web/ folder. A header that both
# platforms have under one name (frontend's GlApi.h) lives in desktop/ and web/ alike, and the layer puts its
# platform's folder on the include path.
if(EMSCRIPTEN)
  set(COILIX_PLATFORM web)
else()
  set(COILIX_PLATFORM desktop)
endif()

# Sets `out` to the .cpp files under `dir` for this platform: every shared file, less the desktop-only files
# named after DESKTOP (paths relative to `dir`) in a browser build, plus those in the platform's own folders
# (any folder named desktop/ or web/ under `dir`).
function(coilix_platform_sources out dir)
  cmake_parse_arguments(ARG "" "" "DESKTOP" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(sources ${all})
  list(FILTER sources EXCLUDE REGEX "/(web|desktop)/[^/]*$")
  set(own ${all})
  list(FILTER own INCLUDE REGEX "/${COILIX_PLATFORM}/[^/]*$")
  if(COILIX_PLATFORM STREQUAL "web")
    foreach(file IN LISTS ARG_DESKTOP)
      if(NOT EXISTS ${dir}/${file})
        message(FATAL_ERROR "coilix_platform_sources: ${dir}/${file} is named as desktop-only but does not exist")
      endif()
      list(REMOVE_ITEM sources ${dir}/${file})
    endforeach()
  endif()
  set(${out} ${sources} ${own} PARENT_SCOPE)
endfunction()
