# The static link that WORDPAGE_STATIC asks, as an interface target, wordpage_static_link, that each program links.
#
# A static program starts without the dynamic loader, which otherwise costs
# as much as the page itself; distributions that prefer shared libraries
# leave it off.  The benchmarks link their yardstick the same way.  A
# hardened static program is a static PIE where it was asked for and the
# toolchain links one (hardening.cmake probes it); the target is empty
# where the program is linked dynamically.
add_library(wordpage_static_link INTERFACE)
if(WORDPAGE_STATIC)
	check_linker_flag(CXX -static WORDPAGE_CAN_LINK_STATIC)
	if(NOT WORDPAGE_CAN_LINK_STATIC)
		message(WARNING "static run-time libraries not found; linking wordpage dynamically")
	endif()
	if(WORDPAGE_HARDEN AND WORDPAGE_STATIC_PIE AND WORDPAGE_CAN_LINK_STATIC_PIE)
		target_link_options(wordpage_static_link INTERFACE -static-pie)
	elseif(WORDPAGE_CAN_LINK_STATIC)
		target_link_options(wordpage_static_link INTERFACE -static)
	endif()
endif()
