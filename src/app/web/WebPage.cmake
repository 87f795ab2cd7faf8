# The page: coilix.js, coilix.wasm and coilix.data (the game's data folder and the font, packaged by
# emscripten's file packager), with the page's own index.html, coilix.css and coilix-page.js, all in
# <build>/site, ready for any static web server; `cmake --install` copies that folder to the prefix.
set(COILIX_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(COILIX_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${COILIX_WEB_FONT})
  message(FATAL_ERROR "The page needs ${COILIX_WEB_FONT} from Debian's fonts-dejavu-core: scripts/setup.sh installs it")
endif()

add_executable(coilix ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp)
target_link_libraries(coilix PRIVATE app_lib)
coilix_warnings(coilix)
set_target_properties(coilix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${COILIX_SITE_DIR} SUFFIX ".js")
set(exported _main _malloc _free _coilix_back_key _coilix_page_hidden _coilix_prefs_text _coilix_play _coilix_state
  _coilix_reset_frame_times)
list(JOIN exported "," exported)
target_link_options(coilix PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # The page keeps running after main() returns; the browser calls the frames.
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[${exported}]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS]"
  # SHELL: keeps CMake from folding the second --preload-file into the first.
  "SHELL:--preload-file ${COILIX_DATA_DIR}@/coilix/data"
  "SHELL:--preload-file ${COILIX_WEB_FONT}@/coilix/fonts/DejaVuSans-Bold.ttf")
# The package is made at link time: a changed level file links the page again.
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${COILIX_DATA_DIR}/*)
set_property(TARGET coilix APPEND PROPERTY LINK_DEPENDS ${data_files} ${COILIX_WEB_FONT})

set(page_files index.html coilix.css coilix-page.js)
foreach(file IN LISTS page_files)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/page/${file} ${COILIX_SITE_DIR}/${file} COPYONLY)
endforeach()

install(DIRECTORY ${COILIX_SITE_DIR}/ DESTINATION .)
