# Warning flags shared by every target of the project; link viderur::warnings PRIVATE.
add_library(viderur_warnings INTERFACE)
add_library(viderur::warnings ALIAS viderur_warnings)
if(MSVC)
    target_compile_options(viderur_warnings INTERFACE /W4 $<$<BOOL:${VIDERUR_WERROR}>:/WX>)
else()
    target_compile_options(viderur_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
        -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
        $<$<BOOL:${VIDERUR_WERROR}>:-Werror>)
endif()

# Adds a GoogleTest executable and registers its tests with the given CTest label.
function(viderur_gtest name label)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock viderur::warnings)
    include(GoogleTest)
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
