# COILIX_VERSION_STRING: `git describe` of the source tree when it is a git checkout (tags, else the commit,
# marked -dirty with local changes), else the project version. Read when CMake configures.
set(COILIX_VERSION_STRING ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --always --dirty
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE described_status ERROR_QUIET)
  if(described_status EQUAL 0 AND described)
    set(COILIX_VERSION_STRING "${PROJECT_VERSION}+${described}")
  endif()
endif()
