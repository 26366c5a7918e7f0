# A good configure reports no probe as failed, nor any warning, that a newcomer would take for an error: run with cmake -DCASE=... -DSOURCE=... -DSCRATCH=... -DCOMPILER=... -P.
#   shipped: static and hardened, as make release configures it
#   package: hardened on shared libraries, in Debian's layout
if(CASE STREQUAL "shipped")
	set(settings -DWORDPAGE_STATIC=ON -DWORDPAGE_HARDEN=ON)
elseif(CASE STREQUAL "package")
	set(settings -DWORDPAGE_HARDEN=ON -DWORDPAGE_DEBIAN_LAYOUT=ON)
else()
	message(FATAL_ERROR "no such case: ${CASE}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
execute_process(
	COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH} -DCMAKE_CXX_COMPILER=${COMPILER}
		-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF ${settings}
	RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${SCRATCH})
if(NOT status EQUAL 0)
	message(FATAL_ERROR "the configure failed:\n${output}")
elseif(output MATCHES "[^\n]*(Failed|CMake Warning)[^\n]*")
	message(FATAL_ERROR "the configure says '${CMAKE_MATCH_0}':\n${output}")
endif()
