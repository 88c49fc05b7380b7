# Helpers that keep every folder's CMakeLists.txt a few lines long.
#
# tavolin_library(NAME DIR <dir> [DEPS ...])
#   A static library of every .cpp below <dir> (recursively), public include root = repository root.
# tavolin_tests(NAME DIR <dir> [DEPS ...] [EXCLUDE <regex>] [ENVIRONMENT ...])
#   One GoogleTest executable of every .cpp below <dir> (but those matching EXCLUDE), registered with
#   CTest, with the shared test main of tests/support (the process keeps its data in a temporary folder
#   of its own); ENVIRONMENT adds VAR=value entries to the tests' environment.
# tavolin_bench(NAME SOURCES ... [DEPS ...])
#   A Google Benchmark executable (benchmark_main supplies main unless a source defines one).

function(tavolin_library name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} tavolin_options)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} tavolin_options)
    endif()
endfunction()

function(tavolin_tests name)
    cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS;ENVIRONMENT" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
    if(ARG_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(NOT srcs)
        return()
    endif()
    set(environment "TAVOLIN_ASSETS=${PROJECT_SOURCE_DIR}/assets;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    if(ARG_ENVIRONMENT)
        list(APPEND environment ${ARG_ENVIRONMENT})
    endif()
    add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} engine GTest::gtest GTest::gmock tavolin_options)
    target_compile_definitions(${name} PRIVATE TAVOLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                               TAVOLIN_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}")
endfunction()

function(tavolin_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main tavolin_options)
    target_compile_definitions(${name} PRIVATE TAVOLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
