/* musl's features.h, and the one macro of glibc's that libstdc++ needs. */
#include_next <features.h>

/* Debian's libstdc++ asks the C library's version with __GLIBC_PREREQ in
   bits/os_defines.h, right after it includes this header, and the macro is
   glibc's alone: musl is no glibc of any version, so every such question
   is answered no. */
#ifndef __GLIBC_PREREQ
#define __GLIBC_PREREQ(major, minor) 0
#endif
