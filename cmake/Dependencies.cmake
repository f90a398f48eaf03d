find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# Bullet's own config file has broken paths on Debian; pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

if(BUSGAME_TESTS)
  find_package(GTest REQUIRED)
  # Debian's cpp-httplib is a shared library whose defines change struct layouts.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  include(GoogleTest)
endif()
if(BUSGAME_BENCH)
  find_package(benchmark REQUIRED)
endif()
