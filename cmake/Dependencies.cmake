# Every outside library comes from Debian's packages (tools/install-deps.sh).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(CURL REQUIRED COMPONENTS HTTP2 HTTPS)
find_package(PNG REQUIRED)
find_package(BZip2 REQUIRED)
find_package(jsoncpp CONFIG REQUIRED)
# The worker pool.
find_package(TBB CONFIG REQUIRED)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET fftw3f)
# The desktop's keyring (Secret Service) for the login between runs.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
# The reply benchmark starts the tests' loopback server, whose helpers use GoogleTest.
if(VORLIX_TESTS OR VORLIX_BENCH)
  find_package(GTest CONFIG REQUIRED)
endif()
if(VORLIX_BENCH)
  find_package(benchmark REQUIRED)
endif()
