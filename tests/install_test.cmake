# Installs the game into PREFIX and checks the installed game starts headless from
# its installed content, and that the desktop entry and icons are in place.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file bin/busway share/busway/build.json share/applications/busway.desktop
    share/icons/hicolor/scalable/apps/busway.svg share/icons/hicolor/48x48/apps/busway.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=BUSWAY_CONTENT_DIR SDL_AUDIODRIVER=dummy
    ${PREFIX}/bin/busway --headless --verbose --frames 120 --data-dir ${PREFIX}/data
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err MATCHES "content from ${PREFIX}/share/busway")
  message(FATAL_ERROR "the installed game did not use its installed content:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env BUSWAY_CONTENT_DIR=${PREFIX}/nowhere
    ${PREFIX}/bin/busway --headless --frames 1 RESULT_VARIABLE missing ERROR_VARIABLE err)
if(missing EQUAL 0 OR NOT err MATCHES "cannot find the game's content")
  message(FATAL_ERROR "missing content was not reported: ${missing} ${err}")
endif()
