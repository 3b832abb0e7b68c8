# Included by the clients' project that the install test writes: every public header of
# the installed package compiles on its own, with nothing but the installed tree, and so do
# members called as C++ is written (tests/install/LiteralCalls.cpp).
get_target_property(kwz_include kwz210::kwz210 INTERFACE_INCLUDE_DIRECTORIES)
file(GLOB public_headers ${kwz_include}/kwz210/*.h)
if(NOT public_headers)
  message(FATAL_ERROR "No public headers under ${kwz_include}/kwz210")
endif()
foreach(header ${public_headers})
  get_filename_component(name ${header} NAME_WE)
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/alone/${name}.cpp)
  file(WRITE ${unit} "#include <kwz210/${name}.h>\n")
  list(APPEND units ${unit})
endforeach()
add_library(headers_alone OBJECT ${units})
target_link_libraries(headers_alone PRIVATE kwz210::kwz210)
target_compile_options(headers_alone PRIVATE -Wall -Wextra -Werror)

# Members called with literals, enumerators, named keys and temporaries compile.
add_library(literal_calls OBJECT ${CMAKE_CURRENT_LIST_DIR}/LiteralCalls.cpp)
target_link_libraries(literal_calls PRIVATE kwz210::kwz210)
target_compile_options(literal_calls PRIVATE -Wall -Wextra -Werror)
