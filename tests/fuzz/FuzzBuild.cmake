# Initial cache of the fuzzing build folder (cmake -C): clang, every library compiled with
# the fuzzer's coverage, AddressSanitizer and UBSan, and of the test tree only the fuzz
# targets. tools/run_fuzz.sh configures with it.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(LUMARO_PLATFORM_BLL_ONLY ON CACHE BOOL "")
set(LUMARO_BUILD_BENCH OFF CACHE BOOL "")
set(LUMARO_FUZZ_ONLY ON CACHE BOOL "")
set(BUILD_TESTING ON CACHE BOOL "")
set(LUMARO_FUZZ_COMPILE_FLAGS "-fsanitize=fuzzer-no-link,address,undefined")
string(APPEND LUMARO_FUZZ_COMPILE_FLAGS " -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${LUMARO_FUZZ_COMPILE_FLAGS}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${LUMARO_FUZZ_COMPILE_FLAGS}" CACHE STRING "")
