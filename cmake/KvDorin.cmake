# Helpers shared by the folder CMakeLists.

# kv_program_options(<target>)
# The program's own sources build with the options of KVDORIN_PROGRAM_COMPILE_OPTIONS (CMakeLists.txt),
# once the check of the switches (check_switches) has passed.
function(kv_program_options target)
    target_compile_options(${target} PRIVATE ${KVDORIN_PROGRAM_COMPILE_OPTIONS})
    add_dependencies(${target} check_switches)
endfunction()

# kv_add_folder_library(<target> DEPENDS <libs...>)
# One static library from every .cpp/.h of the current source folder, built as the program's
# sources are (kv_program_options).
function(kv_add_folder_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    kv_program_options(${target})
endfunction()

# kv_add_tests(LIBS <libs...>)
# One Qt Test executable per tst_*.cpp of the current folder, registered with CTest.
function(kv_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    foreach(test_source ${tests})
        get_filename_component(name ${test_source} NAME_WE)
        set(target ${folder}_${name})
        add_executable(${target} ${test_source})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} kv_testsupport Qt6::Test)
        target_compile_definitions(${target} PRIVATE KVDORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${folder}/${name} COMMAND ${target})
        set_tests_properties(${folder}/${name} PROPERTIES ENVIRONMENT "${KVDORIN_TEST_ENVIRONMENT}" TIMEOUT 300)
    endforeach()
endfunction()
