# The Debian layout: the manual and the changelog compressed, the copyright beside them where Debian keeps them, and a program without the compiler's notes.
# The changelog is NEWS in Debian's form, which cmake/packaging.cmake writes.
wordpage_find_tool(GZIP gzip gzip FOR "compresses the manual and the changelog")
# No name and no time stamp in the archives, so that builds repeat.
add_custom_command(OUTPUT wordpage.1.gz changelog.gz
	COMMAND ${GZIP} -9 -n -c ${manual} > wordpage.1.gz
	COMMAND ${GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/changelog > changelog.gz
	DEPENDS ${manual} ${PROJECT_BINARY_DIR}/changelog
	VERBATIM)
add_custom_target(debian_layout ALL DEPENDS wordpage.1.gz changelog.gz)
# Debian strips the compiler's notes from a packaged program too.
add_custom_command(TARGET wordpage POST_BUILD
	COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:wordpage>
	VERBATIM)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wordpage.1.gz
	DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
	${PROJECT_BINARY_DIR}/README DESTINATION ${CMAKE_INSTALL_DOCDIR})
