# Installs the game into a fresh prefix and runs the installed binary headless from another
# folder: it must find its content next to itself, and print only problems unless verbose.
#   cmake -DBUILD_DIR=<build> -DWORK=<scratch folder> -P installed_game_test.cmake
set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere" "${WORK}/player")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
foreach(file bin/pulzen-stall share/pulzen-stall/StageData.json
             share/pulzen-stall/settings/audio.json share/pulzen-stall/sprites/stall.json
             share/applications/pulzen-stall.desktop
             share/icons/hicolor/scalable/apps/pulzen-stall.svg)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

function(run_installed out_var err_var)
  execute_process(COMMAND "${prefix}/bin/pulzen-stall" --headless --seconds 3 --data-dir
                          "${WORK}/player" ${ARGN}
                  WORKING_DIRECTORY "${WORK}/elsewhere"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game failed (${rc}):\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

run_installed(out err --verbose)
if(NOT out MATCHES "pulzen-stall headless: 192 frames")
  message(FATAL_ERROR "no headless summary:\n${out}${err}")
endif()
if(NOT err MATCHES "content from ${prefix}/share/pulzen-stall")
  message(FATAL_ERROR "the installed game did not read its installed content:\n${err}")
endif()

run_installed(out err)
if(err MATCHES "content from")
  message(FATAL_ERROR "plain log lines printed without --verbose:\n${err}")
endif()

file(REMOVE_RECURSE "${WORK}")
