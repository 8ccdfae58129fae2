# lumaro_lean_executable(target)
# Test and benchmark binaries link every library statically; without their debug sections a
# full build stays a few gigabytes. The sanitizer build keeps them for its reports.
function(lumaro_lean_executable target)
    if(NOT LUMARO_TEST_DEBUG_INFO AND NOT LUMARO_SANITIZE)
        target_link_options(${target} PRIVATE -Wl,--strip-debug)
    endif()
endfunction()

# lumaro_add_test(name SOURCES a.cpp b.cpp DEPENDS lib1 lib2 [QT])
# One GoogleTest binary, registered with CTest; each test runs in its own temp program folder.
function(lumaro_add_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    lumaro_lean_executable(${name})
    # The program folder of a test binary until the test points it elsewhere; libraries
    # that start at load time (the logger) write here, never into the source tree.
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${home})
    set(env "LUMARO_TEST_BIN_DIR=${LUMARO_BIN_DIR}" "LUMARO_HOME=${home}")
    if(T_QT)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# lumaro_add_tests_in_folder(DEPENDS libs... [QT])
# Every *Test.cpp of the calling folder becomes one test binary named after the file.
function(lumaro_add_tests_in_folder)
    cmake_parse_arguments(F "QT" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    foreach(src ${sources})
        get_filename_component(name ${src} NAME_WE)
        if(F_QT)
            lumaro_add_test(${name} SOURCES ${src} DEPENDS ${F_DEPENDS} QT)
        else()
            lumaro_add_test(${name} SOURCES ${src} DEPENDS ${F_DEPENDS})
        endif()
    endforeach()
    # Sub-folders with their own CMakeLists.txt (tests that need more than one file).
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# lumaro_add_x11_test(NAME name TARGET binary [WM] [SCREEN WxH] [TIMEOUT s] [ENV vars...]
#                     [ARGS args...])
# The binary once more on a virtual X server (xvfb-run), under the openbox window manager
# with WM; left out where xvfb-run (or openbox) is missing.
find_program(LUMARO_XVFB_RUN xvfb-run)
find_program(LUMARO_OPENBOX openbox)
function(lumaro_add_x11_test)
    cmake_parse_arguments(X "WM" "NAME;TARGET;SCREEN;TIMEOUT" "ENV;ARGS" ${ARGN})
    if(NOT LUMARO_XVFB_RUN OR (X_WM AND NOT LUMARO_OPENBOX))
        return()
    endif()
    if(NOT X_SCREEN)
        set(X_SCREEN 1280x1024)
    endif()
    if(NOT X_TIMEOUT)
        set(X_TIMEOUT 120)
    endif()
    set(wm)
    if(X_WM)
        set(wm ${PROJECT_SOURCE_DIR}/tests/support/with_openbox.sh)
    endif()
    set(home ${CMAKE_BINARY_DIR}/test-home/${X_NAME})
    file(MAKE_DIRECTORY ${home})
    add_test(NAME ${X_NAME}
             COMMAND ${LUMARO_XVFB_RUN} -a -s "-screen 0 ${X_SCREEN}x24" ${wm}
                     $<TARGET_FILE:${X_TARGET}> ${X_ARGS})
    set(env "LUMARO_TEST_BIN_DIR=${LUMARO_BIN_DIR}" "LUMARO_HOME=${home}" "QT_QPA_PLATFORM=xcb"
        ${X_ENV})
    set_tests_properties(${X_NAME} PROPERTIES TIMEOUT ${X_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
