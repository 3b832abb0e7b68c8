# A client of the installed engine, found as a CMake package.
cmake_minimum_required(VERSION 3.25)
project(kwz210_client LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)

find_package(kwz210 2.1 REQUIRED CONFIG)

add_executable(client main.cpp)
target_link_libraries(client PRIVATE kwz210::kwz210)

# Every public header compiles on its own, with nothing but the installed tree.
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
