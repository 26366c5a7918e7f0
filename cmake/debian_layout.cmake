# The Debian layout: the manual and the changelog compressed, the copyright beside them where Debian keeps them, and a program without the compiler's notes.
# The newest entry of the changelog is the version being packaged.
file(STRINGS packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^wordpage \\(${PROJECT_VERSION}\\) ")
	message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}")
endif()
wordpage_find_tool(GZIP gzip gzip FOR "compresses the manual and the changelog")
# No name and no time stamp in the archives, so that builds repeat.
add_custom_command(OUTPUT wordpage.1.gz changelog.gz
	COMMAND ${GZIP} -9 -n -c ${manual} > wordpage.1.gz
	COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
	DEPENDS ${manual} ${PROJECT_SOURCE_DIR}/packaging/changelog
	VERBATIM)
add_custom_target(debian_layout ALL DEPENDS wordpage.1.gz changelog.gz)
# Debian strips the compiler's notes from a packaged program too.
add_custom_command(TARGET wordpage POST_BUILD
	COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:wordpage>
	VERBATIM)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wordpage.1.gz
	DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
	DESTINATION ${CMAKE_INSTALL_DOCDIR})
