# Every dependency is a Debian package installed by scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# toml++ is a compiled library on Debian: its flags (TOML_HEADER_ONLY=0) come from pkg-config.
pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)
find_package(CURL REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
# Debian's BulletConfig.cmake is broken; its pkg-config file works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# The desktop's colour scheme comes from the freedesktop portal over the session bus.
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)

if(BRIGHTMILL_APP)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()

if(BRIGHTMILL_TESTS)
  find_package(GTest CONFIG REQUIRED)
  # The HTTP client's tests serve tables from 127.0.0.1.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(BRIGHTMILL_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
