# The hardening of the shipped programs, as an interface target, wordpage_hardening, that each of them links.
#
# The program's core links it publicly: every program built from the core,
# the tests and the benchmarks' variants included, is compiled and linked as
# the shipped one is, while code built beside it, such as GoogleTest's, is
# not.  The target is empty unless WORDPAGE_HARDEN is on, but for the merged
# code segment that WORDPAGE_MERGED_CODE_SEGMENT asks.
add_library(wordpage_hardening INTERFACE)

# A hardened dynamic program is position-independent, so that it is loaded
# at a random address.
if(WORDPAGE_HARDEN AND WORDPAGE_STATIC)
	# A static program can be, where the C library relocates it itself at
	# its start, so that it too is loaded at a random address; the code is
	# built for it either way, so that the benchmarks can link it both ways.
	# CMake's own PIE link option would make the program dynamic.
	# The probe fails where the toolchain cannot, as an answer and no fault,
	# so it is quiet and its answer told.
	set(CMAKE_REQUIRED_QUIET ON)
	check_linker_flag(CXX "-fPIE;-static-pie" WORDPAGE_CAN_LINK_STATIC_PIE)
	unset(CMAKE_REQUIRED_QUIET)
	if(WORDPAGE_CAN_LINK_STATIC_PIE)
		target_compile_options(wordpage_hardening INTERFACE -fPIE)
	else()
		message(STATUS "No static PIE links here: a static program is not position-independent")
	endif()
elseif(WORDPAGE_HARDEN AND NOT WORDPAGE_STATIC)
	include(CheckPIESupported)
	check_pie_supported()
	set_property(TARGET wordpage_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
endif()

# The flags of Debian's hardened builds, each where the compiler and the
# target have it: control-flow protection differs by processor, and is
# probed only on the processors that have it, so that a good build reports
# no probe failed.  The RPM package is made from the same build, with the
# same flags.
if(WORDPAGE_HARDEN)
	# A distribution's flags may set another level of _FORTIFY_SOURCE, even
	# through -Wp, which the compiler applies after every -D and -U of its
	# own: this level replaces it the same way, rather than redefine it.
	target_compile_options(wordpage_hardening INTERFACE
		-Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security)
	set(flags -fstack-protector-strong)
	# Windows probes every page of a large frame itself (__chkstk), so it has
	# no use for stack-clash protection, with which MinGW-w64's GCC 12
	# crashes on the unwind tables.
	if(NOT WIN32)
		list(APPEND flags -fstack-clash-protection)
	endif()
	if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
		list(APPEND flags -fcf-protection)
	elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|arm.*)$")
		list(APPEND flags -mbranch-protection=standard)
	endif()
	# clang takes a flag that the target does not have with a warning alone,
	# which the build with warnings as errors then fails on.  Each probe is
	# quiet, and the flags found are told once.
	set(CMAKE_REQUIRED_FLAGS -Werror)
	set(CMAKE_REQUIRED_QUIET ON)
	set(found -D_FORTIFY_SOURCE=2)
	foreach(flag IN LISTS flags)
		string(MAKE_C_IDENTIFIER "WORDPAGE_HAS${flag}" known)
		check_cxx_compiler_flag(${flag} ${known})
		if(${known})
			target_compile_options(wordpage_hardening INTERFACE ${flag})
			list(APPEND found ${flag})
		endif()
	endforeach()
	unset(CMAKE_REQUIRED_FLAGS)
	unset(CMAKE_REQUIRED_QUIET)
	# Where the C library has no stack protector, as MinGW-w64's, the
	# compiler links its own, libssp, when the link is given the flag too;
	# it serves _FORTIFY_SOURCE's checks there as well.
	if(WORDPAGE_HAS_fstack_protector_strong)
		target_link_options(wordpage_hardening INTERFACE -fstack-protector-strong)
	endif()
	# musl's static start-up never makes the RELRO part read-only, so it
	# would only split the writable segment over one more page, a fault a
	# run, and protect nothing; glibc's applies it.
	if(WORDPAGE_C_LIBRARY STREQUAL "musl" AND WORDPAGE_STATIC)
		set(relro LINKER:-z,norelro)
	else()
		set(relro LINKER:-z,relro)
	endif()
	check_linker_flag(CXX "${relro},-z,now" WORDPAGE_CAN_BIND_NOW)
	if(WORDPAGE_CAN_BIND_NOW)
		target_link_options(wordpage_hardening INTERFACE ${relro},-z,now)
		string(REPLACE "LINKER:" "-Wl," shown "${relro},-z,now")
		list(APPEND found ${shown})
	endif()
	list(JOIN found " " found)
	message(STATUS "Hardened with ${found}")
endif()

# The linker's default puts the code in a segment of its own, apart from the
# program's headers and read-only data, so that they are not executable;
# each segment costs page faults at every start.
if(WORDPAGE_MERGED_CODE_SEGMENT)
	check_linker_flag(CXX LINKER:-z,noseparate-code WORDPAGE_CAN_MERGE_CODE_SEGMENT)
	if(WORDPAGE_CAN_MERGE_CODE_SEGMENT)
		target_link_options(wordpage_hardening INTERFACE LINKER:-z,noseparate-code)
	else()
		message(WARNING "the linker cannot merge the code's segment; it stays apart")
	endif()
endif()
