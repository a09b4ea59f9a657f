# Keys pressed on windows go through QTest (shortcuts included).
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${target} PRIVATE Qt6::Test)
# The JACK output tests run their own JACK client.
target_link_libraries(${target} PRIVATE PkgConfig::JACK)
# The libgsf output is tested through libgsf's own calls.
target_link_libraries(${target} PRIVATE PkgConfig::GSF)
