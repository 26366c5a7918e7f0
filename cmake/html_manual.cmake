# Installs the manual as a page of HTML, for Windows, which has no reader of manual pages, beside the licence and the release history.
# mandoc writes the same page every time, with the date the page states.
wordpage_find_tool(WORDPAGE_MANDOC mandoc mandoc FOR "writes the Windows build's manual as HTML")
add_custom_command(OUTPUT wordpage.html
	COMMAND ${WORDPAGE_MANDOC} -Thtml ${manual} > wordpage.html
	DEPENDS ${manual}
	VERBATIM)
add_custom_target(html_manual ALL DEPENDS wordpage.html)
install(FILES LICENSE NEWS ${CMAKE_CURRENT_BINARY_DIR}/wordpage.html
	DESTINATION ${CMAKE_INSTALL_DOCDIR})
