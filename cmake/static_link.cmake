# Links a program statically, as WORDPAGE_STATIC asks, through wordpage_link_static(TARGET).
#
# A static program starts without the dynamic loader, which otherwise costs
# as much as the page itself; distributions that prefer shared libraries
# leave it off.  The benchmarks link their yardstick the same way.
if(WORDPAGE_STATIC)
	check_linker_flag(CXX -static WORDPAGE_CAN_LINK_STATIC)
	if(NOT WORDPAGE_CAN_LINK_STATIC)
		message(WARNING "static run-time libraries not found; linking wordpage dynamically")
	endif()
endif()
function(wordpage_link_static target)
	if(WORDPAGE_STATIC AND WORDPAGE_HARDEN AND WORDPAGE_STATIC_PIE AND WORDPAGE_CAN_LINK_STATIC_PIE)
		target_link_options(${target} PRIVATE -static-pie)
	elseif(WORDPAGE_STATIC AND WORDPAGE_CAN_LINK_STATIC)
		target_link_options(${target} PRIVATE -static)
	endif()
endfunction()
