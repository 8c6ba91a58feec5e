# Cross build for 32-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-i686-posix); 32-bit Wine (wine32:i386) runs the result.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
